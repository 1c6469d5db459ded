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

/// Programs of their own, which `tamrel` does not start.
constexpr Subcommand kOtherPrograms[] = {
    {"tanodew", "The metering agent, which each workstation runs so that \"tamrel run\" is metered"},
    {"taconv", "Convert a database or log of release 1.50"},
    {"tarunos2", "Start programs when their trigger files appear"},
    {"ovtan", "The link between HP OpenView and the LAN inventory"},
};

}  // namespace tamrel
