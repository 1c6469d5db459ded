// The copy action: from its destination and source patterns down to single files.
#include <algorithm>

#include "base/file_system.h"
#include "distkit/steps.h"
#include "files/file_copy.h"
#include "files/paths.h"
#include "files/walk.h"
#include "log/reporting.h"

namespace tamrel {
namespace {

using namespace distkit;

constexpr std::size_t kLongestDestination = 253;

std::string destinationOf(const DL_CONTEXT& context) {
    if (context.has(kDlPacking) || !context.action) return {};
    if (!context.foundDirectory.empty()) return context.foundDirectory;
    return resolvePath(context, context.action->as<CopyAction>().destination);
}

/// A destination that cannot be mapped is not checked.
void checkSpace(DL_CONTEXT& context) {
    const std::string destination = destinationOf(context);
    const MappedPath mapped(context, destination, isUncPath(destination));
    if (mapped.failed()) return;
    DL_CHECKAVAILABLE(&context, driveOf(mapped.path()).value_or(currentDrive()),
                      context.action->as<CopyAction>().kilobytesNeeded);
}

void copyAllPatterns(DL_CONTEXT& context) {
    if (hasCopyOption(context, CopyAction::kCheckSpace)) checkSpace(context);
    if (context.hasFailed()) return;
    context.set(kDlCopyAnnounced, false);
    if (const TdqStatus status =
            TDQFILEENUM(context.queue, context.actionId, DL_COPYFILEENUMCALLBACK, &context, nullptr))
        fail(context, kCannotReadQueue, status);
    notify(context, kDlCopyEnded);
}

void copyPattern(DL_CONTEXT& context, std::string_view pattern, bool subdirectories) {
    const bool maps = !hasCopyOption(context, CopyAction::kLocal);
    const MappedPath source(context, resolvePath(context, pattern), maps);
    if (source.failed()) return fail(context, kCannotMap, pattern);
    const MappedPath destination(context, destinationOf(context), maps && !context.has(kDlPacking));
    if (destination.failed()) return fail(context, kCannotMap, destination.path());

    context.copyDestination = destination.path();
    DL_FILESPERFORMCOPY(&context, source.path().c_str(), subdirectories);
}

bool announceOnce(DL_CONTEXT& context) {
    if (context.has(kDlCopyAnnounced)) return true;
    context.set(kDlCopyAnnounced);
    return mayGoOn(context, kDlCopyStarts, 0, toParam(context.copySource.c_str()),
                   toParam(context.copyDestination.c_str()));
}

/// A link is followed only when the pattern names it.
void considerEntry(DL_CONTEXT& context, std::string path, const FileInfo& entry) {
    if (entry.isLink && (hasWildcards(context.copyPattern) || !entry.isRegular))
        log(context, kLinkNotCopied, path);
    else if (entry.isRegular)
        context.filesToCopy.push_back(std::move(path));
    else if (!entry.isDirectory())
        log(context, kDeviceNotCopied, path);
}

bool isMissing(Error error) {
    return error == Error::kFileNotFound || error == Error::kPathNotFound;
}

}  // namespace

DlStatus DL_COPYFILES(DL_CONTEXT* context) {
    if (!context->action) return kDlFailed;
    const auto action = context->action->as<CopyAction>();
    context->set(kDlFoundMatch, false);
    if (action.options & CopyAction::kSearch) DL_SEARCH(context, &action.search, SEARCHCOPYFILEMATCH, 0);

    if (!context->has(kDlFoundMatch) && !context->hasFailed()) {
        if (action.destination.empty())
            fail(*context, kNoDestination);
        else
            copyAllPatterns(*context);
    }
    if (!context->hasFailed()) return kDlOk;
    DL_ABORT(context);
    return kDlCopyFailed;
}

void DL_ABORT(DL_CONTEXT*) {}

int SEARCHCOPYFILEMATCH(DL_CONTEXT* context, const SearchBlock*, const char* directory, const char*, LPARAM) {
    context->foundDirectory = textOf(directory);
    copyAllPatterns(*context);
    context->foundDirectory.clear();
    skipSubdirectories();
    return !context->hasFailed();
}

int DL_COPYFILEENUMCALLBACK(std::uint32_t, TdqPosition, const char* fileName, std::uint16_t subDir,
                            void* user, void*) {
    auto& context = *static_cast<DL_CONTEXT*>(user);
    copyPattern(context, textOf(fileName), subDir != 0);
    return !context.hasFailed();
}

void DL_FILESPERFORMCOPY(DL_CONTEXT* context, const char* source, int subdirectories) {
    context->copySource = fullPath(textOf(source)).valueOr(std::string(textOf(source)));
    context->copyDirectory = directoryOf(context->copySource);
    context->copyPattern = fileNameOf(context->copySource);
    context->copySubdirectories = subdirectories != 0;
    context->set(kDlNoFileYet);
    if (!announceOnce(*context)) {
        log(*context, kCopyCancelled, context->copySource);
        return;
    }

    // Listed first, or a copy into its own tree would meet its own files and backups.
    DL_ENUMDIR(context->copyDirectory.c_str(), "*.*", attribute::kDirectory, subdirectories,
               DL_DIRENUMCALLBACK, context);
    {
        // The job fills the destination on its own, so each directory there is listed once.
        const ListingsKept listings;
        CopyBatch batch(*context);
        for (const std::string& file : std::exchange(context->filesToCopy, {}))
            if (context->hasFailed() || !DL_FILEENUMCALLBACK(file.c_str(), attribute::kArchive, context))
                break;
        batch.publish();
    }

    if (!context->has(kDlNoFileYet))
        context->set(kDlChangedSomething);
    else if (!context->hasFailed())
        log(*context, kNoFilesFound, context->copySource);
}

int DL_DIRENUMCALLBACK(const char* directory, std::uint16_t, void* user) {
    auto& context = *static_cast<DL_CONTEXT*>(user);
    const Result<std::vector<FileInfo>> entries = listDirectory(directory, context.copyPattern);
    if (entries) {
        for (const FileInfo& entry : *entries) considerEntry(context, joinPath(directory, entry.name), entry);
    } else if (!isMissing(entries.error())) {
        fail(context, kCannotOpen, directory);
    }
    return !context.hasFailed();
}

int DL_FILEENUMCALLBACK(const char* file, std::uint16_t attributes, void* user) {
    auto& context = *static_cast<DL_CONTEXT*>(user);
    if (attributes & attribute::kDirectory) return 1;
    // What is logged about this file follows the records of the copies before it.
    const auto publishEarlierCopies = [&] { return !context.copyBatch || context.copyBatch->publish(); };
    if (DL_CHECKFORDEVICENAME(file) == kDlDeviceName) {
        if (publishEarlierCopies()) log(context, kDeviceNotCopied, file);
        return !context.hasFailed();
    }

    context.set(kDlNoFileYet, false);
    std::string destination;
    if (!DL_FILEFORMDESTINATION(&destination, context.copySource.c_str(), context.copyDestination.c_str(),
                                file)) {
        if (publishEarlierCopies()) fail(context, kDestinationTooLong);
    } else if (context.has(kDlPacking))
        copyToTransferFile(context, file, destination);
    else
        copyToDisk(context, file, destination);
    return !context.hasFailed();
}

int DL_FILEFORMDESTINATION(std::string* out, const char* source, const char* destination, const char* found) {
    std::string_view relative = textOf(found);
    relative.remove_prefix(std::min(directoryOf(textOf(source)).size(), relative.size()));
    if (!out || relative.size() + textOf(destination).size() > kLongestDestination) return 0;
    *out = joinPath(textOf(destination).empty() ? "\\" : destination, relative);
    return 1;
}

DlStatus DL_CHECKFORDEVICENAME(const char* path) {
    constexpr std::string_view kDevices[] = {"AUX", "CLOCK$", "COM1", "COM2", "COM3", "COM4",
                                             "CON", "LPT1",   "LPT2", "LPT3", "NUL",  "PRN"};
    return std::ranges::count(kDevices, toUpperAscii(stemOf(textOf(path)))) != 0 ? kDlDeviceName : kDlOk;
}

}  // namespace tamrel
