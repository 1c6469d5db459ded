#include <algorithm>
#include <cstring>
#include <map>
#include <utility>

#include "base/drives.h"
#include "base/file.h"
#include "base/text.h"
#include "open_files.h"
#include "viewer/report.h"
#include "window/input.h"

namespace tamrel {
namespace viewer {
namespace {

constexpr HFILE kNothingOpened = 1;
constexpr HFILE kFirstHandle = 5;
constexpr std::uint32_t kPieceSize = 20480;

std::map<HFILE, File> plainFiles;
std::optional<OpenStorage> lastCompoundFile;

File* plainFile(HFILE handle) {
    const auto found = plainFiles.find(handle);
    return found == plainFiles.end() ? nullptr : &found->second;
}

// The block of a compound file that the handle stands for.
VWRSTREAMBLOCK* compoundFile(StreamHolder holder, HFILE handle) {
    VWRSTREAMBLOCK* block = handle == kStreamHandle ? blockOf(holder) : nullptr;
    return block && block->storage ? block : nullptr;
}

OpenStream* streamOf(StreamHolder holder, HFILE handle) {
    const VWRSTREAMBLOCK* block = compoundFile(holder, handle);
    return block ? block->stream : nullptr;
}

OpenMode modeOf(unsigned style) {
    if (style & OF_CREATE)
        return {.access = Access::kReadWrite, .creation = Creation::kCreateNew, .ownerOnly = true};
    if (style & OF_READWRITE) return {.access = Access::kReadWrite};
    return {.access = style & OF_WRITE ? Access::kWrite : Access::kRead};
}

Result<HFILE> openPlainFile(std::string_view path, unsigned style) {
    HFILE handle = kFirstHandle;
    while (plainFiles.contains(handle)) ++handle;
    if (handle == kStreamHandle) return Error::kTooManyOpenFiles;
    TAMREL_ASSIGN(File file, File::open(path, modeOf(style)));
    plainFiles.emplace(handle, std::move(file));
    return handle;
}

Result<HFILE> openCompoundFile(VWRSTREAMBLOCK& block, std::string_view path, unsigned style) {
    if (modeOf(style).access != Access::kRead) return Error::kAccessDenied;
    TAMREL_TRY(File::open(path));
    TAMREL_ASSIGN(const FileInfo file, fileInfo(path));
    if (!lastCompoundFile || lastCompoundFile->file != file) {
        const auto root = compound::Storage::open(path);
        if (!root) return Error::kInvalidData;
        lastCompoundFile = OpenStorage{*root, file};
    }

    std::optional<compound::Stream> stream;
    if (block.streamName != kStorageOnly && !(stream = lastCompoundFile->root.stream(block.streamName)))
        return Error::kInvalidData;
    closeCompoundFile(block);
    block.storage = new OpenStorage(*lastCompoundFile);
    if (stream) block.stream = new OpenStream{*stream};
    block.streamName = nullptr;
    return kStreamHandle;
}

Result<HFILE> open(StreamHolder holder, std::string_view path, unsigned style) {
    if (path.empty()) return Error::kFileNotFound;
    if (style & OF_DELETE) {
        TAMREL_TRY(deleteFile(path));
        return kNothingOpened;
    }
    if (style & OF_EXIST) {
        TAMREL_ASSIGN(const FileInfo file, fileInfo(path));
        return file.isRegular ? Result<HFILE>(kNothingOpened) : Error::kAccessDenied;
    }
    VWRSTREAMBLOCK* block = blockOf(holder);
    return block && block->streamName ? openCompoundFile(*block, path, style) : openPlainFile(path, style);
}

std::int64_t positionOf(StreamHolder holder, HFILE handle) {
    if (const OpenStream* stream = streamOf(holder, handle))
        return static_cast<std::int64_t>(stream->position);
    const File* file = plainFile(handle);
    return file ? static_cast<std::int64_t>(file->position()) : -1;
}

template <class Byte, class Transfer>
std::uint32_t transferInPieces(Byte* buffer, std::uint32_t count, Transfer transfer) {
    std::uint32_t done = 0;
    while (done < count) {
        const auto piece = static_cast<std::uint16_t>(std::min(kPieceSize, count - done));
        const int moved = transfer(buffer + done, piece);
        done += static_cast<std::uint32_t>(std::max(moved, 0));
        if (moved < piece) break;
    }
    return done;
}

}  // namespace

VWRSTREAMBLOCK* blockOf(StreamHolder holder) {
    VWRSTREAMBLOCK* block = holder ? *holder : nullptr;
    return block && fieldText(block->tag) == "VIOX" ? block : nullptr;
}

void closeCompoundFile(VWRSTREAMBLOCK& block) {
    delete std::exchange(block.stream, nullptr);
    delete std::exchange(block.storage, nullptr);
}

void forgetCompoundDirectory() {
    lastCompoundFile.reset();
}

}  // namespace viewer

using namespace viewer;

HFILE VWRFILEOPEN(StreamHolder holder, const char* path, OFSTRUCT* result, unsigned style) {
    const std::string name(textOf(path));  // `path` may lie in `result`
    const Result<HFILE> handle = open(holder, name, style);
    if (result) {
        result->errorCode = static_cast<std::uint16_t>(handle.error());
        if (!storeText(result->path, fullPath(name).valueOr(""))) result->path[0] = '\0';
    }
    if (handle.error() == Error::kSharingViolation) report(GetActiveWindow(), kSharingViolation, {name});
    return handle.valueOr(HFILE_ERROR);
}

std::int64_t VWRFILESEEK(StreamHolder holder, HFILE file, std::int64_t offset, int origin) {
    std::int64_t base = -1;
    if (origin == kSeekFromStart) base = std::min<std::int64_t>(positionOf(holder, file), 0);
    if (origin == kSeekFromCurrent) base = positionOf(holder, file);
    if (origin == kSeekFromEnd) base = VWRFILELENGTH(holder, file);
    std::int64_t target = 0;
    if (base < 0 || __builtin_add_overflow(base, offset, &target) || target < 0) return -1;

    if (OpenStream* stream = streamOf(holder, file))
        stream->position = static_cast<std::uint64_t>(target);
    else
        plainFile(file)->seek(static_cast<std::uint64_t>(target));
    return target;
}

int VWRFILEREAD(StreamHolder holder, HFILE file, void* buffer, std::uint16_t count) {
    if (!buffer) return count == 0 ? 0 : -1;
    const ByteSpan bytes(static_cast<std::uint8_t*>(buffer), count);
    if (OpenStream* stream = streamOf(holder, file)) {
        const std::size_t read = stream->content.readAt(stream->position, bytes);
        stream->position += read;
        return static_cast<int>(read);
    }
    File* plain = plainFile(file);
    if (!plain) return -1;
    const Result<std::size_t> read = plain->read(bytes);
    return read ? static_cast<int>(*read) : -1;
}

int VWRFILEWRITE(StreamHolder, HFILE file, const void* buffer, std::uint16_t count) {
    File* plain = plainFile(file);
    return plain && buffer && plain->write({static_cast<const std::uint8_t*>(buffer), count}).ok() ? count
                                                                                                   : -1;
}

int VWRFILECLOSE(StreamHolder holder, HFILE file) {
    if (VWRSTREAMBLOCK* block = compoundFile(holder, file)) {
        closeCompoundFile(*block);
        return file;
    }
    return plainFiles.erase(file) != 0 ? 0 : HFILE_ERROR;
}

int VWRFILEGETDATETIME(StreamHolder holder, HFILE file, std::uint16_t* date, std::uint16_t* time) {
    Result<FileInfo> info = Error::kInvalidHandle;
    if (const VWRSTREAMBLOCK* block = compoundFile(holder, file)) info = block->storage->file;
    if (const File* plain = plainFile(file)) info = fileInfo(plain->path());
    if (!info || !date || !time) return -1;
    const DosTime modified = info->dosTime();
    *date = modified.date;
    *time = modified.time;
    return 0;
}

std::int64_t VWRFILELENGTH(StreamHolder holder, HFILE file) {
    if (const OpenStream* stream = streamOf(holder, file))
        return static_cast<std::int64_t>(stream->content.size());
    const File* plain = plainFile(file);
    if (!plain) return -1;
    const Result<std::uint64_t> size = plain->size();
    return size ? static_cast<std::int64_t>(*size) : -1;
}

int VWRFILEDELETE(StreamHolder holder, const char* path) {
    return VWRFILEOPEN(holder, path, nullptr, OF_DELETE);
}

std::uint32_t VWRDOMLARGEREAD(StreamHolder holder, HFILE file, void* buffer, std::uint32_t count) {
    return transferInPieces(static_cast<char*>(buffer), count, [=](char* piece, std::uint16_t size) {
        return VWRFILEREAD(holder, file, piece, size);
    });
}

std::uint32_t VWRDOMLARGEWRITE(StreamHolder holder, HFILE file, const void* buffer, std::uint32_t count) {
    return transferInPieces(
        static_cast<const char*>(buffer), count,
        [=](const char* piece, std::uint16_t size) { return VWRFILEWRITE(holder, file, piece, size); });
}

std::uint32_t VWRLARGEREAD(HFILE file, void* buffer, std::uint32_t count) {
    return VWRDOMLARGEREAD(nullptr, file, buffer, count);
}

std::uint32_t VWRLARGEWRITE(HFILE file, const void* buffer, std::uint32_t count) {
    return VWRDOMLARGEWRITE(nullptr, file, buffer, count);
}

}  // namespace tamrel
