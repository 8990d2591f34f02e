// Copyright (c) 2000 Tess Ly
// SPDX-License-Identifier: BSD-2-Clause

#ifndef HTTP_SERVER_HPP
#define HTTP_SERVER_HPP

#include <string_view>
#include <vector>

// Serves "pages" from C:\www.
namespace http_server {

// The library's version, "MAJOR.MINOR.PATCH", as CMakeLists.txt gives it.
std::string_view version();

// The names of the library's modules, in the order they were declared.
std::vector<std::string_view> modules();

namespace net_io {

// The module's name, as modules() lists it.
std::string_view name();

} // namespace net_io

namespace parser {

// The module's name, as modules() lists it.
std::string_view name();

} // namespace parser

namespace core {

// The module's name, as modules() lists it.
std::string_view name();

} // namespace core

} // namespace http_server

#endif
