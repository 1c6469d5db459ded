// The copy of one file, from the context's copy action.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "distkit/context.h"

namespace tamrel::distkit {

/// The options of the context's action; none if it has no action.
bool hasCopyOption(const DL_CONTEXT& context, CopyAction::Option option);

/// Passes over the file, or fails the job, or puts the whole new file in place in one step.
void copyToDisk(DL_CONTEXT& context, const std::string& source, const std::string& destination);

class DiskCopy;

/// The copies of one source pattern. Each file is written in full beside its target; then all are made
/// durable together, logged in order, and put in place. While it lives, the context's copies to disk wait
/// in it.
class CopyBatch {
public:
    explicit CopyBatch(DL_CONTEXT& context);
    CopyBatch(const CopyBatch&) = delete;
    /// Publishes what still waits.
    ~CopyBatch();

    void add(std::unique_ptr<DiskCopy> copy);
    /// Puts every waiting copy in place. False if one of them failed the job: those after it are dropped.
    bool publish();

private:
    /// For a log in a transfer file: each is logged as it goes in, or just before if it has a backup.
    void placeInTurn(const std::vector<std::unique_ptr<DiskCopy>>& copies);
    /// All are logged as one change of the queue before the first goes in.
    void placeLoggedAhead(const std::vector<std::unique_ptr<DiskCopy>>& copies);

    /// Open files, and unwritten data in the host's memory, are what waiting costs.
    static constexpr std::size_t kMostFiles = 128;
    static constexpr std::uint64_t kMostBytes = 64 << 20;

    DL_CONTEXT& context_;
    CopyBatch* const outer_;
    std::vector<std::unique_ptr<DiskCopy>> waiting_;
    std::uint64_t bytes_ = 0;
};

/// `name` is the file's path in the transfer file.
void copyToTransferFile(DL_CONTEXT& context, const std::string& source, const std::string& name);

}  // namespace tamrel::distkit
