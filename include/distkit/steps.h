// The steps of a run. One that fails logs why and sets the context's kDlError. A procedure of a walk answers
// nonzero to go on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "distkit/context.h"

namespace tamrel {

// The walk over the actions. These two are TdqActionCallbacks, and their first user value is the context.

TAMREL_EXPORT int ACTIONRECORDCALLBACK(std::uint32_t owner, TDQ_ACTION* action, std::uint32_t zero,
                                       void* context, void* unused);
/// Shows messages even for a server, and does not set the job's kJobLocalHandling.
TAMREL_EXPORT int PACKACTIONRECORDCALLBACK(std::uint32_t owner, TDQ_ACTION* action, std::uint32_t zero,
                                           void* context, void* unused);

/// Asks the host whether the job runs on behalf of a server.
TAMREL_EXPORT void DL_SERVERPROXYCHECK(DL_CONTEXT* context);
/// If so, puts that server's name for the star of a path that begins with "\\*\". A path that would no longer
/// fit stays as it is.
TAMREL_EXPORT void DL_SERVERPATHFIXUP(const DL_CONTEXT* context, char* path, std::size_t size);
/// 1 when the drive has that much free space, else 0.
TAMREL_EXPORT int DL_CHECKAVAILABLE(DL_CONTEXT* context, char drive, std::uint32_t kilobytes);
/// Called when a copy action has failed. It has nothing to take back: no half-made file is ever in place.
TAMREL_EXPORT void DL_ABORT(DL_CONTEXT* context);

// Each of these performs the context's action, and answers kDlFailed when there is none.

TAMREL_EXPORT DlStatus DL_COPYFILES(DL_CONTEXT* context);       ///< Fails with kDlCopyFailed.
TAMREL_EXPORT DlStatus DL_MESSAGE(DL_CONTEXT* context);         ///< With kDlRefused.
TAMREL_EXPORT DlStatus DL_EXECUTE(DL_CONTEXT* context);         ///< With kDlJobFailed.
TAMREL_EXPORT DlStatus DL_EXECUTEEX(DL_CONTEXT* context);       ///< Likewise.
TAMREL_EXPORT DlStatus DL_DELETEFILE(DL_CONTEXT* context);      ///< With kDlFailed.
TAMREL_EXPORT DlStatus DL_SEARCHEDITFILE(DL_CONTEXT* context);  ///< Likewise.
TAMREL_EXPORT DlStatus DL_PACKAGE(DL_CONTEXT* context);         ///< Only through the context's flags.

// Walking directories.

using DL_ENUMPROC = int (*)(const char* path, std::uint16_t attributes, void* user);

/// With attributes of exactly 0x10 the procedure gets only the directories, each once; otherwise it gets
/// every matching file and, if 0x10 is among them, subdirectory. Without `directoriesFirst` it gets each
/// walked directory after its contents. A link counts as a file. kDlFailed when the procedure stopped the
/// walk.
TAMREL_EXPORT DlStatus DL_ENUMDIREX(const char* directory, const char* pattern, std::uint16_t attributes,
                                    int subdirectories, int directoriesFirst, DL_ENUMPROC procedure,
                                    void* user);
/// Directories first.
TAMREL_EXPORT DlStatus DL_ENUMDIR(const char* directory, const char* pattern, std::uint16_t attributes,
                                  int subdirectories, DL_ENUMPROC procedure, void* user);

// Copying.

/// A TdqFileCallback: copies one source pattern of the context's action.
TAMREL_EXPORT int DL_COPYFILEENUMCALLBACK(std::uint32_t actionId, TdqPosition position, const char* fileName,
                                          std::uint16_t subDir, void* context, void* unused);
/// Into the context's copyDestination.
TAMREL_EXPORT void DL_FILESPERFORMCOPY(DL_CONTEXT* context, const char* source, int subdirectories);
/// The first adds a directory's matching files to the context's filesToCopy, the second copies one.
TAMREL_EXPORT int DL_DIRENUMCALLBACK(const char* directory, std::uint16_t attributes, void* context);
TAMREL_EXPORT int DL_FILEENUMCALLBACK(const char* file, std::uint16_t attributes, void* context);
/// Where a file that was found for the pattern `source` belongs. 0 when that path is too long, else 1.
TAMREL_EXPORT int DL_FILEFORMDESTINATION(std::string* out, const char* source, const char* destination,
                                         const char* found);
/// kDlDeviceName for CON, NUL and the like, whatever their directory and extension.
TAMREL_EXPORT DlStatus DL_CHECKFORDEVICENAME(const char* path);
/// Saves a file under the first free name from NAME.001 on. The last two may be null.
TAMREL_EXPORT DlStatus DL_ARCHIVECREATE(DL_CONTEXT* context, int move, const char* file, std::string* backup,
                                        std::string* extension);
/// With its time, owner and mode, in one step.
TAMREL_EXPORT DlStatus SMALLFILECOPY(const char* source, const char* destination);

// Searching for an application.

using DL_MATCHPROC = int (*)(DL_CONTEXT* context, const SearchBlock* block, const char* directory,
                             const char* found, LPARAM user);

struct DL_SEARCHCONTEXT {
    DL_CONTEXT* context = nullptr;
    const SearchBlock* block = nullptr;
    DL_MATCHPROC match =
        nullptr;  ///< May be null. It runs with the found file's directory as the current one.
    LPARAM user = 0;
};

TAMREL_EXPORT DlStatus DL_SEARCH(DL_CONTEXT* context, const SearchBlock* block, DL_MATCHPROC match,
                                 LPARAM user);
/// `directories` are separated by ";".
TAMREL_EXPORT DlStatus PERFORMSEARCH(DL_SEARCHCONTEXT* search, const char* directories, int subdirectories);
TAMREL_EXPORT int DL_SEARCHENUMCALLBACK(const char* directory, std::uint16_t attributes, void* search);

/// The match procedures of the four actions that can search.
TAMREL_EXPORT int SEARCHCOPYFILEMATCH(DL_CONTEXT*, const SearchBlock*, const char*, const char*, LPARAM);
TAMREL_EXPORT int SEARCHDELETEFILEMATCH(DL_CONTEXT*, const SearchBlock*, const char*, const char*, LPARAM);
TAMREL_EXPORT int SEARCHEDITFILEMATCH(DL_CONTEXT*, const SearchBlock*, const char*, const char*, LPARAM);
TAMREL_EXPORT int SEARCHEXECUTEFILEMATCH(DL_CONTEXT*, const SearchBlock*, const char*, const char*, LPARAM);

// Drives for network paths. The use counts are the process's.

/// Gives the path by way of a drive, which it maps if need be. When *mustRelease is set, the caller owes
/// DL_MAPINVALIDATE that drive path. `savedDirectory` may be null; it receives the current directory of a
/// drive that was mapped already.
TAMREL_EXPORT DlStatus DL_MAPVALIDATEEX(const char* path, std::string* drivePath, int* mustRelease,
                                        std::string* savedDirectory);
TAMREL_EXPORT DlStatus DL_MAPVALIDATE(const char* path, std::string* drivePath, int* mustRelease);
/// A drive that somebody else mapped stays, and gets its current directory back.
TAMREL_EXPORT DlStatus DL_MAPINVALIDATE(const char* drivePath);

// Undo and cleanup.

/// Nonzero when the header asks for it.
TAMREL_EXPORT int DL_UNDOJOBCHECK(DL_CONTEXT* context);
TAMREL_EXPORT int DL_CLEANUPJOBCHECK(DL_CONTEXT* context);
/// Withdraws the request.
TAMREL_EXPORT DlStatus DL_UNDOJOBCLEAR(DL_CONTEXT* context);
TAMREL_EXPORT DlStatus DL_CLEANUPJOBCLEAR(DL_CONTEXT* context);
/// Marks the records from the context's start record on. Answers the status that ended the walk, which is
/// kTdqNotFound when all are marked.
TAMREL_EXPORT DlStatus DL_UNDOMARK(DL_CONTEXT* context);
/// Takes back what the marked records tell, last first. After kDlFailed the rest are still marked.
TAMREL_EXPORT DlStatus DL_UNDOJOB(DL_CONTEXT* context);
/// Deletes the backups of the records that are marked for cleanup.
TAMREL_EXPORT DlStatus DL_CLEANUPJOB(DL_CONTEXT* context);

}  // namespace tamrel
