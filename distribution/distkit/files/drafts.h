// The names of a run's drafts, listed before the drafts are made.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/file.h"
#include "base/file_system.h"

namespace tamrel::distkit {

/// A run writes each new file beside its target and renames it there once the file is whole and logged. A
/// workstation that dies meanwhile would leave the draft behind. So while this lives, the names of the drafts
/// that the run's thread makes are listed first, in a file of the workstation that the run holds open, and
/// the next run removes what a dead run listed.
///
/// A list is "DRFTtttt.LST" in the workstation's Windows directory, each line "FIRST LAST DIRECTORY" in CR
/// LF: the drafts "~ttttnnn.TMP" in the directory, with nnn from FIRST to LAST in hex, may be the run's.
/// Names are listed for a block of files at a time, so the list costs a write for a directory or a block, not
/// a file. A name of the block that proved taken (a user's file, or another workstation's draft beside a
/// shared target) follows as "-NNN DIRECTORY", and is never removed.
class DraftNames {
public:
    DraftNames();
    DraftNames(const DraftNames&) = delete;
    DraftNames& operator=(const DraftNames&) = delete;
    /// Deletes the lists. By then each draft must be in place or removed.
    ~DraftNames();

    /// The innermost that lives on this thread, if any.
    static DraftNames* current();

    /// The lists, to be made durable before anything that the drafts depend on.
    std::vector<File*> lists();

    /// Removes the drafts that runs which died on this workstation have listed, and then their lists. A list
    /// that a live run holds, or whose drafts cannot all be removed now, stays.
    static void removeLeftovers();

private:
    struct List {
        File file;
        std::uint32_t tag = 0;
    };

    /// Where no list can be written, the draft has a name of its own, as any replacement's.
    std::optional<std::string> nameFor(std::string_view directory, std::string_view taken);
    /// False if no list can be had or written.
    bool reserve(std::string_view directory);
    bool startList();

    std::vector<List> lists_;
    std::string directory_;  ///< Of the names from next_ to end_.
    std::uint32_t next_ = 0;
    std::uint32_t end_ = 0;
    bool unlisted_ = false;  ///< Listing failed once, and is not tried again.
    DraftNames* const outer_;
    const DraftNaming naming_;  ///< Last, so that it ends first.
};

}  // namespace tamrel::distkit
