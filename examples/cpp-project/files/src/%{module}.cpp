%{include "licence-header.txt"}

#include "%{module}/%{module}.hpp"

namespace %{module} {

std::string_view version()
{
    return %{macro_prefix}_VERSION;
}

std::vector<std::string_view> modules()
{
    // Spaces go inside the braces only around a non-empty list: modules core and io give {
    // core::name(), io::name() }, and no modules give {}.
    return {%{for m in modules}%{if loop.first} %{endif}%{m.snake.identifier}::name()%{if loop.last} %{else}, %{endif}%{endfor}};
}
%{for m in modules}

std::string_view %{m.snake.identifier}::name()
{
    return "%{m.snake.identifier}";
}
%{endfor}

} // namespace %{module}
