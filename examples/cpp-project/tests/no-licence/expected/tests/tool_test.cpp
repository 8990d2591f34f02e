// Copyright (c) 2000 The Tool authors

// Without an argument, checks the library's version; with a module's name,
// checks that modules() lists the module and that the module gives that name.
#include "tool/tool.hpp"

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
        if (tool::version() != EXPECTED_VERSION)
            return fail(tool::version(), "is not the version CMakeLists.txt gives");
        return 0;
    }
    const std::string_view module = argv[1];
    const std::vector<std::string_view> modules = tool::modules();
    if (std::find(modules.begin(), modules.end(), module) == modules.end())
        return fail(module, "is not listed by modules()");
    if (module == "core" && tool::core::name() != module)
        return fail(module, "gives another name");
    return 0;
}
