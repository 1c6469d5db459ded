#pragma once

#include <string_view>

namespace tamrel {

/// `tamrel NAME` is carried out by the program tamrel-NAME.
struct Subcommand {
    std::string_view name;
    std::string_view summary;
};

constexpr Subcommand kSubcommands[] = {
    {"console", "Open the administrator's console"},
    {"site", "Create a site"},
    {"view", "Show a document or a database, or print its text"},
    {"db", "Check or rebuild a database"},
};

}  // namespace tamrel
