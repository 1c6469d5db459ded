#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "base/text.h"

namespace tamrel::wansetup {

/// The files that a product's disks.inf lists and that have not arrived yet. The last character of a name
/// does not count, because a packed file has another there: SETUP.EX_ is SETUP.EXE.
class DiskList {
public:
    /// Nothing if the text has no section of files.
    static std::optional<DiskList> parse(std::string_view text);

    void markCopied(std::string_view fileName);
    bool isComplete() const { return missing_.empty(); }

private:
    std::set<std::string, LessIgnoringCase> missing_;
};

}  // namespace tamrel::wansetup
