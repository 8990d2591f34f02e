// Copyright (c) 2000 The my-lib authors
// SPDX-License-Identifier: MIT

#include "my_lib/my_lib.hpp"

#include <iostream>

// Tells what the program is, then the library's modules, one a line.
int main()
{
    std::cout << "my-lib " << my_lib::version() << ": A small C++ library\n";
    for (const std::string_view module : my_lib::modules())
        std::cout << "  " << module << '\n';
    return 0;
}
