// Copyright (c) 2000 The class authors
// SPDX-License-Identifier: Apache-2.0

#include "class_/class_.hpp"

#include <iostream>

// Tells what the program is, then the library's modules, one a line.
int main()
{
    std::cout << "class " << class_::version() << ": A small C++ library\n";
    for (const std::string_view module : class_::modules())
        std::cout << "  " << module << '\n';
    return 0;
}
