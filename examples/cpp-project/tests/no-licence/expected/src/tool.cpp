// Copyright (c) 2000 The Tool authors

#include "tool/tool.hpp"

namespace tool {

std::string_view version()
{
    return TOOL_VERSION;
}

std::vector<std::string_view> modules()
{
    return { core::name() };
}

std::string_view core::name()
{
    return "core";
}

} // namespace tool
