// Copyright (c) 2000 The Tool authors

#include "tool/tool.hpp"

#include <iostream>

// Tells what the program is, then the library's modules, one a line.
int main()
{
    std::cout << "Tool " << tool::version() << ": A small C++ library\n";
    for (const std::string_view module : tool::modules())
        std::cout << "  " << module << '\n';
    return 0;
}
