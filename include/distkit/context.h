// The state of one run, which every step of it shares. DL_PROCESSACTIONS makes its own; a host that calls
// single steps makes one too. No step takes a null context, and all but those of packing need its job,
// station and header.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "distkit/distkit.h"

namespace tamrel {

namespace distkit {
class CopyBatch;
}

enum DlFlag : std::uint32_t {
    kDlError = 0x0001,
    kDlNoFileYet = 0x0002,  ///< Of the source pattern that is being copied.
    kDlCancelled = 0x0004,  ///< Or refused. Always with kDlError.
    kDlFoundMatch = 0x0008,
    kDlStopSearch = 0x0010,
    kDlDeletingBySearch = 0x0020,
    kDlChangedSomething = 0x0040,  ///< So that an undo has work to do.
    kDlEditApplied = 0x0080,
    kDlCopyAnnounced = 0x0100,
    kDlNoLog = 0x0200,
    kDlPacking = 0x0400,  ///< Files go into the transfer file, and hostData is a DL_TFILEREQUEST.
    kDlServerProxy = 0x1000,
};

struct DL_CONTEXT {
    std::uint32_t flags = 0;
    HWND owner = 0;
    TDQ_QUEUE queue = 0;
    TDQ_JOB* job = nullptr;
    TDQ_RECIP* recipient = nullptr;
    const NetAddress* station = nullptr;
    TDQ_LOGHEADER* header = nullptr;
    std::uint32_t actionId = 0;
    const TDQ_ACTION* action = nullptr;
    DL_NOTIFYPROC notify = nullptr;
    void* hostData = nullptr;
    std::string copySource, copyDestination;
    TDQ_LOGRECORD startRecord;  ///< An undo after an error goes back as far as this.
    std::string copyDirectory, copyPattern;
    bool copySubdirectories = false;

    TransferFile* transferFile = nullptr;
    bool logsToFile = false;
    /// In the log transfer file; 0 until there is such a record.
    std::uint32_t headerPosition = 0, firstRecordPosition = 0, lastRecordPosition = 0;
    std::uint32_t packedLength = 0;  ///< Of the file that is being packed.

    std::vector<std::uint32_t> openPackages;  ///< Those whose actions are running, outermost first.
    std::string foundDirectory;               ///< Where a search wants the files, instead of the default.
    std::vector<std::string> filesToCopy;     ///< Listed in full before the first is copied.
    /// Copies that are written but not yet in place, while a pattern is being copied; else none.
    distkit::CopyBatch* copyBatch = nullptr;

    bool has(DlFlag flag) const { return (flags & flag) != 0; }
    void set(DlFlag flag, bool on = true) { flags = on ? flags | flag : flags & ~flag; }
    bool hasFailed() const { return has(kDlError) || has(kDlCancelled); }
};

}  // namespace tamrel
