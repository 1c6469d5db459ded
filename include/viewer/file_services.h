#pragma once

// How plug-ins reach files and share memory. They never open a file themselves.
//
// Every file call takes a stream holder first: the address of VWRFILEINFO::streamBlock, or null. When the
// block names a stream, the file is opened as a compound file and the handle stands for that stream.
// Compound files are only ever read.

#include <cstddef>
#include <cstdint>

#include "base/export.h"

namespace tamrel {

namespace viewer {
class OpenStorage;
class OpenStream;
}  // namespace viewer

/// The room for a path, with its terminator. A longer path is refused.
constexpr std::size_t kViewerPathSize = 1024;

struct VWRSTREAMBLOCK {
    std::uint16_t size = 30;
    char tag[4] = {'V', 'I', 'O', 'X'};
    /// Set by the plug-in before each open, and cleared by one that succeeds. Null means a plain file.
    const char* streamName = nullptr;
    viewer::OpenStorage* storage = nullptr;  ///< the engine's, while a compound file is open
    viewer::OpenStream* stream = nullptr;
    std::intptr_t firstValue = 0;  ///< these three come from the VWRREQUEST
    std::intptr_t secondValue = 0;
    void* data = nullptr;  ///< the engine's copy
};

/// As a stream name: open the compound file itself, and no stream.
inline const char* const kStorageOnly = reinterpret_cast<const char*>(1);

using StreamHolder = VWRSTREAMBLOCK* const*;

/// A plain file's handle is never 0 and never kStreamHandle.
using HFILE = int;
constexpr HFILE HFILE_ERROR = -1;
constexpr HFILE kStreamHandle = 0x7FFF;

/// Styles of VWRFILEOPEN; other bits are ignored.
constexpr unsigned OF_READ = 0x0000;
constexpr unsigned OF_WRITE = 0x0001;
constexpr unsigned OF_READWRITE = 0x0002;
constexpr unsigned OF_DELETE = 0x0200;
constexpr unsigned OF_CREATE =
    0x1000;  ///< a new file that only the user can read; fails when the name is taken
constexpr unsigned OF_EXIST = 0x4000;  ///< is there such a regular file?

/// What an open leaves behind.
struct OFSTRUCT {
    static constexpr std::uint16_t kFileNotFound = 2;
    static constexpr std::uint16_t kPathNotFound = 3;
    static constexpr std::uint16_t kAccessDenied = 5;
    static constexpr std::uint16_t kInvalidDrive = 15;
    static constexpr std::uint16_t kSharingViolation = 32;

    std::uint16_t errorCode = 0;
    char path[kViewerPathSize] = {};  ///< in full

    bool notFound() const {
        return errorCode == kFileNotFound || errorCode == kPathNotFound || errorCode == kInvalidDrive;
    }
};

enum SeekOrigin : int { kSeekFromStart = 0, kSeekFromCurrent = 1, kSeekFromEnd = 2 };

/// Answers a handle or HFILE_ERROR. With OF_EXIST or OF_DELETE, success is 1 and nothing is open. Only
/// regular files are opened. A sharing violation is reported to the user. `result` may be null.
TAMREL_EXPORT HFILE VWRFILEOPEN(StreamHolder holder, const char* path, OFSTRUCT* result, unsigned style);
/// Answers the new position, or -1.
TAMREL_EXPORT std::int64_t VWRFILESEEK(StreamHolder holder, HFILE file, std::int64_t offset, int origin);
/// These answer the number of bytes moved (0 at the end of the file), or -1.
TAMREL_EXPORT int VWRFILEREAD(StreamHolder holder, HFILE file, void* buffer, std::uint16_t count);
TAMREL_EXPORT int VWRFILEWRITE(StreamHolder holder, HFILE file, const void* buffer, std::uint16_t count);
/// Answers the handle for a stream; else 0, or HFILE_ERROR.
TAMREL_EXPORT int VWRFILECLOSE(StreamHolder holder, HFILE file);
/// The time of the last change, as packed DOS words. Answers 0, or -1.
TAMREL_EXPORT int VWRFILEGETDATETIME(StreamHolder holder, HFILE file, std::uint16_t* date,
                                     std::uint16_t* time);
/// Keeps the position. Answers -1 for a bad handle.
TAMREL_EXPORT std::int64_t VWRFILELENGTH(StreamHolder holder, HFILE file);
/// Answers 1 or HFILE_ERROR.
TAMREL_EXPORT int VWRFILEDELETE(StreamHolder holder, const char* path);

/// Transfers of any size. They answer the number of bytes moved before the first shortfall.
TAMREL_EXPORT std::uint32_t VWRDOMLARGEREAD(StreamHolder holder, HFILE file, void* buffer,
                                            std::uint32_t count);
TAMREL_EXPORT std::uint32_t VWRDOMLARGEWRITE(StreamHolder holder, HFILE file, const void* buffer,
                                             std::uint32_t count);
TAMREL_EXPORT std::uint32_t VWRLARGEREAD(HFILE file, void* buffer, std::uint32_t count);
TAMREL_EXPORT std::uint32_t VWRLARGEWRITE(HFILE file, const void* buffer, std::uint32_t count);

/// Zero-filled memory that any library may free. Null on failure; a block that cannot grow stays as it was.
TAMREL_EXPORT void* VWR_MEMALLOC(std::uint32_t size);
TAMREL_EXPORT void* VWR_MEMREALLOC(void* block, std::uint32_t size);
TAMREL_EXPORT int VWR_MEMFREE(void* block);

namespace viewer {

/// A file opened through the engine, closed at the end of its scope.
class ScopedFile {
public:
    ScopedFile(StreamHolder holder, const char* path, unsigned style = OF_READ, OFSTRUCT* result = nullptr)
        : holder_(holder), handle_(VWRFILEOPEN(holder, path, result, style)) {}
    ~ScopedFile() {
        if (*this) VWRFILECLOSE(holder_, handle_);
    }
    ScopedFile(const ScopedFile&) = delete;
    ScopedFile& operator=(const ScopedFile&) = delete;

    explicit operator bool() const { return handle_ != HFILE_ERROR; }
    HFILE handle() const { return handle_; }
    std::int64_t length() const { return VWRFILELENGTH(holder_, handle_); }
    bool seek(std::int64_t position) { return VWRFILESEEK(holder_, handle_, position, kSeekFromStart) >= 0; }
    std::uint32_t read(void* buffer, std::uint32_t count) {
        return VWRDOMLARGEREAD(holder_, handle_, buffer, count);
    }
    std::uint32_t write(const void* buffer, std::uint32_t count) {
        return VWRDOMLARGEWRITE(holder_, handle_, buffer, count);
    }

private:
    StreamHolder holder_;
    HFILE handle_;
};

}  // namespace viewer
}  // namespace tamrel
