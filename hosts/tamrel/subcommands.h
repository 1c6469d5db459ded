#pragma once

#include <string_view>

namespace tamrel {

/// `tamrel NAME` is carried out by the program tamrel-NAME; only `run` is built in.
struct Subcommand {
    std::string_view name;
    std::string_view summary;
};

constexpr Subcommand kSubcommands[] = {
    {"console", "Open the administrator's console"},
    {"run", "Start a program under licence metering"},
    {"site", "Create a site"},
    {"job", "Queue, list or undo distribution jobs"},
    {"distribute", "Run the jobs that are due on this workstation"},
    {"view", "Show a document or a database, or print its text"},
    {"db", "Check or rebuild a database"},
};

}  // namespace tamrel
