// Copyright (c) 2000 The my-lib authors
// SPDX-License-Identifier: MIT

#include "my_lib/my_lib.hpp"

namespace my_lib {

std::string_view version()
{
    return MY_LIB_VERSION;
}

std::vector<std::string_view> modules()
{
    return { core::name() };
}

std::string_view core::name()
{
    return "core";
}

} // namespace my_lib
