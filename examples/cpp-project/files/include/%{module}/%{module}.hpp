%{include "licence-header.txt"}

#ifndef %{macro_prefix}_HPP
#define %{macro_prefix}_HPP

#include <string_view>
#include <vector>

// %{summary}.
namespace %{module} {

// The library's version, "MAJOR.MINOR.PATCH", as CMakeLists.txt gives it.
std::string_view version();

// The names of the library's modules, in the order they were declared.
std::vector<std::string_view> modules();
%{for m in modules}

namespace %{m.snake.identifier} {

// The module's name, as modules() lists it.
std::string_view name();

} // namespace %{m.snake.identifier}
%{endfor}

} // namespace %{module}

#endif
