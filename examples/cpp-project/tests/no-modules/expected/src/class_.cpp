// Copyright (c) 2000 The class authors
// SPDX-License-Identifier: Apache-2.0

#include "class_/class_.hpp"

namespace class_ {

std::string_view version()
{
    return CLASS_VERSION;
}

std::vector<std::string_view> modules()
{
    return {};
}

} // namespace class_
