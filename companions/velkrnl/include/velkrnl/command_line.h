#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/export.h"

namespace tamrel {

/// A program's arguments, without its own name (the Krnl_CmdLine calls).
///
/// A switch is "/NAME", "-NAME" or "--NAME", in any case. Its value follows after "=" or ":", or is the next
/// argument. Nothing is a switch until it is asked for by name, so host paths pass as plain arguments.
class TAMREL_API CommandLine {
public:
    explicit CommandLine(std::vector<std::string> arguments) : arguments_(std::move(arguments)) {}

    /// From main(). The arguments are converted from the host's encoding to ANSI.
    CommandLine(int argc, const char* const* argv);

    const std::vector<std::string>& arguments() const { return arguments_; }

    bool hasSwitch(std::string_view name) const;
    bool asksForHelp() const { return hasSwitch("help") || hasSwitch("h") || hasSwitch("?"); }
    /// Nothing when the switch or its value is missing.
    std::optional<std::string> switchValue(std::string_view name) const;

private:
    std::vector<std::string> arguments_;
};

}  // namespace tamrel
