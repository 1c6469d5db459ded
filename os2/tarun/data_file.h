#pragma once

// The run agent's list of programs (docs/formats/run-agent.md).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tamrel::tarun {

inline constexpr std::size_t kMaxEntries = 5;

struct Entry {
    std::string program;
    std::string trigger;
    std::uint32_t retrySeconds = 0;
    std::uint32_t repeatMinutes = 0;  // 0 and 1 mean once
    std::string parameters;

    friend bool operator==(const Entry&, const Entry&) = default;
};

struct DataFile {
    std::vector<Entry> entries;
    std::vector<std::string> notes;  // one for each line that is not used, saying why
};

DataFile parseDataFile(std::string_view text);

// TARUN.DAT in the current directory of the first network drive that has one, else in the current directory.
std::string findDataFile();

}  // namespace tamrel::tarun
