%{include "licence-header.txt"}

#include "%{module}/%{module}.hpp"

#include <iostream>

// Tells what the program is, then the library's modules, one a line.
int main()
{
    std::cout << "%{name.c} " << %{module}::version() << ": %{summary.c}\n";
    for (const std::string_view module : %{module}::modules())
        std::cout << "  " << module << '\n';
    return 0;
}
