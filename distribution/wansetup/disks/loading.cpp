#include "disks/loading.h"

#include "base/file_system.h"
#include "base/format.h"
#include "base/path.h"
#include "base/process.h"
#include "base/scope_exit.h"
#include "texts.h"
#include "wanjob/job_file.h"

namespace tamrel::wansetup {
namespace {

constexpr std::uint64_t kMaxDiskListSize = 16 << 20;

std::optional<DiskList> readDiskList(std::string_view source) {
    const std::string path = joinPath(source, wanjob::kDiskListName);
    const Result<FileInfo> info = fileInfo(path);
    if (!info || info->size > kMaxDiskListSize) {
        showLoadError(info ? kDiskListTooLarge : kCannotOpenDiskList);
        return std::nullopt;
    }
    const Result<std::string> text = readTextFile(path);
    std::optional<DiskList> list = text ? DiskList::parse(*text) : std::nullopt;
    if (!list) showLoadError(kCannotReadDiskList, text.status());
    return list;
}

bool copyDisks(HWND owner, std::string source, const std::string& target) {
    std::optional<DiskList> list = readDiskList(source);
    for (int disk = 1; list && copyDisk(owner, source, target, *list); ++disk) {
        if (list->isComplete()) return true;
        do {
            if (!askForNextDisk(owner, disk + 1, source)) return false;
        } while (source.empty() || !directoryExists(source));
    }
    return false;
}

/// Puts `fresh` in the place of `target`, which waits as `aside` until that has worked.
Status replaceDirectory(const std::string& target, const std::string& fresh, const std::string& aside) {
    if (!directoryExists(target)) return renameFile(fresh, target);
    TAMREL_TRY(renameFile(target, aside));
    const Status status = renameFile(fresh, target);
    (status.ok() ? removeTree(aside) : renameFile(aside, target)).ignore();
    return status;
}

}  // namespace

bool loadDisks(HWND owner, std::string_view productCode, std::string source) {
    if (!isValidFileName(productCode)) {
        showLoadError(kNoProductInDirectory);
        return false;
    }
    // One level down, so that what a crash leaves behind is never listed as a product.
    const std::string disks = wanjob::disksDirectory();
    const std::string work = joinPath(disks, formatText("%08lX.TMP", randomNumber()));
    const std::string fresh = joinPath(work, "NEW");
    const ScopeExit cleanUp([&] {
        removeTree(fresh).ignore();
        removeDirectory(work).ignore();
    });

    Status status = createDirectories(fresh);
    if (status.ok()) {
        if (!copyDisks(owner, std::move(source), fresh)) return false;
        status = replaceDirectory(joinPath(disks, productCode), fresh, joinPath(work, "OLD"));
    }
    if (!status.ok()) showLoadError(kCannotCreateDirectory, status);
    return status.ok();
}

}  // namespace tamrel::wansetup
