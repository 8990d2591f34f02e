// Copyright (c) 2000 The Tool authors

#ifndef TOOL_HPP
#define TOOL_HPP

#include <string_view>
#include <vector>

// A small C++ library.
namespace tool {

// The library's version, "MAJOR.MINOR.PATCH", as CMakeLists.txt gives it.
std::string_view version();

// The names of the library's modules, in the order they were declared.
std::vector<std::string_view> modules();

namespace core {

// The module's name, as modules() lists it.
std::string_view name();

} // namespace core

} // namespace tool

#endif
