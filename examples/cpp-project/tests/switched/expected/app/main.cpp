// Copyright (c) 2000 Tess Ly
// SPDX-License-Identifier: BSD-2-Clause

#include "http_server/http_server.hpp"

#include <iostream>

// Tells what the program is, then the library's modules, one a line.
int main()
{
    std::cout << "HTTPServer " << http_server::version() << ": Serves \"pages\" from C:\\www\n";
    for (const std::string_view module : http_server::modules())
        std::cout << "  " << module << '\n';
    return 0;
}
