// Carrying the files of a copy action to another site in a transfer file (docs/formats/packed-files.md).
#pragma once

#include <cstdint>

#include "base/bytes.h"
#include "distkit/context.h"

namespace tamrel {

/// The record types of a packed file. Paths begin with a backslash and lie below the source directory.
enum : std::uint16_t {
    kPackedAttributes = 0xF001,  ///< The subtype is the attributes, the data the path with its terminator.
    kPackedCreate = 0xF002,      ///< Likewise.
    kPackedClose = 0xF003,
    kPackedData = 0xF004,
    kPackedTime = 0xF005,
};

/// Tenths of a microsecond since 1601 began in UTC.
using DL_FILETIME = LittleEndian<std::uint64_t>;

struct DL_TFILEREQUEST {
    static constexpr std::uint16_t kSize = 44;

    std::uint16_t size = kSize;
    TransferFile* file = nullptr;
    std::uint16_t recordType = 0;  ///< Under which each source pattern is written, as a TDQ_FILE.
    bool packFiles = false;        ///< Whether the pattern's files follow it.
    const char* directory = nullptr;
    int (*progress)(DL_TFILEREQUEST* request) = nullptr;  ///< Answers nonzero to go on. May be null.
    const TDQ_ACTION* action = nullptr;
    void* hostData = nullptr;
    /// Gets the text of each warning and error of a packing, and three zeros. May be null.
    void (*feedback)(DL_TFILEREQUEST* request, const char* text, LPARAM, LPARAM, LPARAM) = nullptr;
    LogType lastErrorType{};
    LogSeverity lastErrorStatus{};
};

/// A TdqFileCallback with the request as its first user value: packs one source pattern. It answers 0 only
/// for a bad request; a failure shows in the request's feedback and last error.
TAMREL_EXPORT int DL_COPYFILESTOTFILECB(std::uint32_t actionId, TdqPosition position, const char* fileName,
                                        std::uint16_t subDir, void* request, void* unused);
/// The DL_NOTIFYPROC of a packing, which asks the request's progress procedure.
TAMREL_EXPORT int DL_TFILECOPYCB(DlNotification code, std::uint16_t value, LPARAM p1, LPARAM p2, TDQ_JOB* job,
                                 TDQ_RECIP* recipient, void* request);

/// Unpacks into the request's directory, from the current position to the end or to the first record of
/// another type, which stays unread. Nothing is written outside the directory, and a file appears only when
/// it is whole. Fails with kDlBadRequest, kDlUnpackFailed or a TFileStatus.
TAMREL_EXPORT DlStatus DL_COPYFILESFROMTFILE(DL_TFILEREQUEST* request);

/// Removes the request's directory and all below it, but for read-only files. kDlFailed when it was stopped.
TAMREL_EXPORT DlStatus DL_DELETEFILESFROMDIR(DL_TFILEREQUEST* request);
TAMREL_EXPORT int DL_DELETEDIRCB(const char* path, std::uint16_t attributes, void* request);

// Writing a file to the disk or, in a context with kDlPacking, into its transfer file. On the disk the file
// takes its place when it is closed, unless a write has failed.

using DlFileHandle = int;
constexpr DlFileHandle kDlNoFile = -1;
constexpr DlFileHandle kDlPackedFile = 5;  ///< The one handle of a packing.

TAMREL_EXPORT DlStatus DL_FILEGETATTR(DL_CONTEXT* context, const char* path, std::uint16_t* attributes);
TAMREL_EXPORT DlStatus DL_FILESETATTR(DL_CONTEXT* context, const char* path, std::uint16_t attributes);
TAMREL_EXPORT DlFileHandle DL_FILECREATE(DL_CONTEXT* context, const char* path, std::uint16_t attributes);
TAMREL_EXPORT DlStatus DL_FILECLOSE(DL_CONTEXT* context, DlFileHandle file);
/// The count, or 0 when it could not all be written.
TAMREL_EXPORT std::uint32_t DL_FILEWRITE(DL_CONTEXT* context, DlFileHandle file, const void* data,
                                         std::uint32_t count);
TAMREL_EXPORT std::uint32_t DL_FILELENGTH(DL_CONTEXT* context, DlFileHandle file);
/// `subtype` is only passed on into a transfer file.
TAMREL_EXPORT DlStatus DL_FILESETTIME(DL_CONTEXT* context, DlFileHandle file, std::uint16_t subtype,
                                      const DL_FILETIME* time);

}  // namespace tamrel
