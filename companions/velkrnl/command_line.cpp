#include "velkrnl/command_line.h"

#include <algorithm>

#include "base/text.h"

namespace tamrel {
namespace {

// What follows the name, with its "=" or ":", if the argument is that switch.
std::optional<std::string_view> tailOfSwitch(std::string_view argument, std::string_view name) {
    if (argument.starts_with("--"))
        argument.remove_prefix(2);
    else if (argument.starts_with('-') || argument.starts_with('/'))
        argument.remove_prefix(1);
    else
        return std::nullopt;

    const std::size_t end = std::min(argument.find_first_of("=:"), argument.size());
    if (!equalIgnoringCase(argument.substr(0, end), name)) return std::nullopt;
    return argument.substr(end);
}

}  // namespace

CommandLine::CommandLine(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) arguments_.push_back(utf8ToAnsi(argv[i]));
}

bool CommandLine::hasSwitch(std::string_view name) const {
    return std::ranges::any_of(
        arguments_, [name](const std::string& argument) { return tailOfSwitch(argument, name).has_value(); });
}

std::optional<std::string> CommandLine::switchValue(std::string_view name) const {
    for (std::size_t i = 0; i < arguments_.size(); ++i) {
        const auto tail = tailOfSwitch(arguments_[i], name);
        if (!tail) continue;
        if (!tail->empty()) return std::string(tail->substr(1));
        if (i + 1 < arguments_.size()) return arguments_[i + 1];
    }
    return std::nullopt;
}

}  // namespace tamrel
