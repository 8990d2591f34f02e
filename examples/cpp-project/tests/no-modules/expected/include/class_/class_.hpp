// Copyright (c) 2000 The class authors
// SPDX-License-Identifier: Apache-2.0

#ifndef CLASS_HPP
#define CLASS_HPP

#include <string_view>
#include <vector>

// A small C++ library.
namespace class_ {

// The library's version, "MAJOR.MINOR.PATCH", as CMakeLists.txt gives it.
std::string_view version();

// The names of the library's modules, in the order they were declared.
std::vector<std::string_view> modules();

} // namespace class_

#endif
