#pragma once

// What the workstation knows about the classes of embedded objects.

#include <string>
#include <string_view>

namespace tamrel::viewer {

constexpr std::string_view kDefaultObjectExtension = ".txt";

/// "Paintbrush Picture" for a registered class, else its name and " Object".
std::string describeClass(std::string_view className);

/// Of the files that the class's server reads, with its dot.
std::string extensionOfClass(std::string_view className);

}  // namespace tamrel::viewer
