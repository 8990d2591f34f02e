%{include "licence-header.txt"}

// Without an argument, checks the library's version; with a module's name,
// checks that modules() lists the module and that the module gives that name.
#include "%{module}/%{module}.hpp"

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <vector>

namespace {

int fail(std::string_view subject, const char *problem)
{
    std::fprintf(
        stderr, "FAIL: %.*s %s\n", static_cast<int>(subject.size()), subject.data(), problem);
    return 1;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 2) {
        if (%{module}::version() != EXPECTED_VERSION)
            return fail(%{module}::version(), "is not the version CMakeLists.txt gives");
        return 0;
    }
    const std::string_view module = argv[1];
    const std::vector<std::string_view> modules = %{module}::modules();
    if (std::find(modules.begin(), modules.end(), module) == modules.end())
        return fail(module, "is not listed by modules()");
%{for m in modules}
    if (module == "%{m.snake.identifier}" && %{module}::%{m.snake.identifier}::name() != module)
        return fail(module, "gives another name");
%{endfor}
    return 0;
}
