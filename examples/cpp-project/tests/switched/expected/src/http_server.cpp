// Copyright (c) 2000 Tess Ly
// SPDX-License-Identifier: BSD-2-Clause

#include "http_server/http_server.hpp"

namespace http_server {

std::string_view version()
{
    return HTTP_SERVER_VERSION;
}

std::vector<std::string_view> modules()
{
    // The order here is the order modules() reports, net_io, parser, core, so the app prints them
    // in that order, not sorted.
    return { net_io::name(), parser::name(), core::name() };
}

std::string_view net_io::name()
{
    return "net_io";
}

std::string_view parser::name()
{
    return "parser";
}

std::string_view core::name()
{
    return "core";
}

} // namespace http_server
