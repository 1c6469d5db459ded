// The licence management library: the records of a licence database and its usage log, for the console.
//
// The find operations give texts as they are stored (OEM), the read operations in ANSI; callers convert what
// they write. A licence argument is identified by its ID and address, as a find, read or add left them. Lists
// end with kLsNoMoreRecords; while walking one, change none of its table's records through the same handle.
// A bad handle or a null record gives kLsBadArgument in the licence operations, elsewhere kLsSystemFailure.
//
// IDs begin with the site ID of LSSITEIDSET, and releases follow the settings of LSCONFIGSET: call both.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "base/export.h"
#include "vellsl/vellsl.h"
#include "window/types.h"

namespace tamrel {

/// An open licence database and its log; 0 for none.
using LSMHANDLE = std::uint16_t;

// Start, files and handles.

/// Counted. Only the first call writes `session`, which may be null.
TAMREL_EXPORT LsStatus LSMINIT(DBSESSION** session);
/// The last call also closes the handles that are still open.
TAMREL_EXPORT LsStatus LSMDONE(DBSESSION* session);

/// `path` is a directory, a .LIC file or a .LOG file; the other of the pair has its usual name. A missing log
/// is built. kLsSystemUnavailable if the files cannot be opened. While they are open, neither can be deleted.
TAMREL_EXPORT LsStatus LSMOPEN(const char* path, LSMHANDLE* handle);
TAMREL_EXPORT LsStatus LSMCLOSE(LSMHANDLE handle);
/// Creates a .LIC or a .LOG file, but none that exists.
TAMREL_EXPORT LsStatus LSMCREATE(const char* path);

/// LSMOPEN on the path in a window property, whose value is a `const char*`.
TAMREL_EXPORT LsStatus LSMGETLSM(HWND window, const char* property, LSMHANDLE* handle);
/// Also give the two open files, which last as long as the handle.
TAMREL_EXPORT LsStatus LSMGETDBBYFILENAME(HWND window, const char* path, LSMHANDLE* handle, PSP** licenses,
                                          PSP** log);
TAMREL_EXPORT LsStatus LSMGETDBBYPROPERTY(HWND window, const char* property, LSMHANDLE* handle,
                                          PSP** licenses, PSP** log);
/// Both accept 0, and always succeed.
TAMREL_EXPORT LsStatus LSMCLOSELSM(LSMHANDLE handle);
TAMREL_EXPORT LsStatus LSMCLOSEDB(LSMHANDLE handle);

TAMREL_EXPORT std::uint16_t LSMMEMORYGETCRC16(const void* memory, std::uint16_t length);
TAMREL_EXPORT const Module* VELLSM_LIBINSTANCE();

/// Holds a handle for a scope, and converts to it.
class [[nodiscard]] LsmFiles {
public:
    explicit LsmFiles(const std::string& path) { status_ = LSMOPEN(path.c_str(), &handle_); }
    LsmFiles(HWND window, const char* property) { status_ = LSMGETLSM(window, property, &handle_); }
    ~LsmFiles() { LSMCLOSELSM(handle_); }
    LsmFiles(const LsmFiles&) = delete;
    LsmFiles& operator=(const LsmFiles&) = delete;

    bool isOpen() const { return handle_ != 0; }
    LsStatus status() const { return status_; }
    operator LSMHANDLE() const { return handle_; }

private:
    LSMHANDLE handle_ = 0;
    LsStatus status_;
};

// Addresses that the read operations accept besides those of records.
constexpr DbRecordNumber kLsmCurrentRecord = 0;
constexpr DbRecordNumber kLsmByLicenseId = -1;  ///< The licence whose ID the record holds already.

// Licences. The record of a find-first or find-next may be null, here and in the other lists.

/// In the order of their file names.
TAMREL_EXPORT LsStatus LSMLICENSEFINDFIRST(LSMHANDLE handle, LICENSE_REC* license);
TAMREL_EXPORT LsStatus LSMLICENSEFINDNEXT(LSMHANDLE handle, LICENSE_REC* license);
TAMREL_EXPORT LsStatus LSMLICENSEREAD(LSMHANDLE handle, DbRecordNumber address, LICENSE_REC* license);
/// The licence that meters a meteredName(): by the whole of it, its file name or its directory; else
/// kLsNotMetered.
TAMREL_EXPORT LsStatus LSMFINDLICENSEBYFILENAME(LSMHANDLE handle, const char* name, LICENSE_REC* license);
/// The three texts are ANSI and must match exactly; else kLsSystemUnavailable.
TAMREL_EXPORT LsStatus LSMFINDLICENSE(LSMHANDLE handle, const char* publisher, const char* product,
                                      const char* version, LICENSE_REC* license);
/// Gives the record its ID, time, flag copies and address.
TAMREL_EXPORT LsStatus LSMLICENSEADD(LSMHANDLE handle, LICENSE_REC* license);
/// Finds it by its ID. The two counts and kLicenseInSuite stay as stored; the caller gets them and the
/// address.
TAMREL_EXPORT LsStatus LSMLICENSEMODIFY(LSMHANDLE handle, LICENSE_REC* license);
/// With its authorization entries, suite rows and contexts.
TAMREL_EXPORT LsStatus LSMLICENSEDELETE(LSMHANDLE handle, const LICENSE_REC* license);
/// Recounts the licences in use from the contexts. kLsSystemFailure also when there are none and the count
/// says so already.
TAMREL_EXPORT LsStatus LSMLICENSERESYNC(LSMHANDLE handle, DbRecordNumber address);
/// Fills the list for LSCONFIGSAVE. A failure leaves it empty.
TAMREL_EXPORT LsStatus LSMCACHECREATEBLOB(LSMHANDLE handle, ItemList* cache);

// Authorization entries. Each change recounts the stored licence's authorizationCount.

TAMREL_EXPORT LsStatus LSMAUTHFINDFIRST(LSMHANDLE handle, const LICENSE_REC* license, AUTH_REC* entry);
TAMREL_EXPORT LsStatus LSMAUTHFINDNEXT(LSMHANDLE handle, const LICENSE_REC* license, AUTH_REC* entry);
/// The caller sets the type and the name, node or server. A second entry for the same object fails.
TAMREL_EXPORT LsStatus LSMAUTHADD(LSMHANDLE handle, const LICENSE_REC* license, AUTH_REC* entry);
/// This and the other deletions of one entry, row, context or log record give kLsNoMoreRecords when it has
/// gone already.
TAMREL_EXPORT LsStatus LSMAUTHDELETE(LSMHANDLE handle, const AUTH_REC* entry);
TAMREL_EXPORT LsStatus LSMAUTHDELETEALL(LSMHANDLE handle, const LICENSE_REC* license);

// Suite rows. A component has kLicenseInSuite while any row names it, and loses kLicenseSuiteFirst with its
// last row.

TAMREL_EXPORT LsStatus LSMSUITEFINDFIRST(LSMHANDLE handle, const LICENSE_REC* suite, SUITE_REC* row);
TAMREL_EXPORT LsStatus LSMSUITEFINDNEXT(LSMHANDLE handle, const LICENSE_REC* suite, SUITE_REC* row);
/// The caller sets componentId, which must name a licence of this database; the rest is filled in.
TAMREL_EXPORT LsStatus LSMSUITEADD(LSMHANDLE handle, const LICENSE_REC* suite, SUITE_REC* row);
TAMREL_EXPORT LsStatus LSMSUITEDELETE(LSMHANDLE handle, const SUITE_REC* row);
TAMREL_EXPORT LsStatus LSMSUITEDELETEALL(LSMHANDLE handle, const LICENSE_REC* suite);
TAMREL_EXPORT LsStatus LSMSUITECOMPONENTDELETEALL(LSMHANDLE handle, const LICENSE_REC* component);

// Contexts. A null licence lists those of all licences.

TAMREL_EXPORT LsStatus LSMCONTEXTFINDFIRST(LSMHANDLE handle, const LICENSE_REC* license,
                                           CONTEXT_REC* context);
TAMREL_EXPORT LsStatus LSMCONTEXTFINDNEXT(LSMHANDLE handle, const LICENSE_REC* license, CONTEXT_REC* context);
/// The three product texts, which alone are converted, are those that its licence has now.
TAMREL_EXPORT LsStatus LSMCONTEXTREAD(LSMHANDLE handle, DbRecordNumber address, CONTEXT_REC* context);
/// Frees its seat too.
TAMREL_EXPORT LsStatus LSMCONTEXTDELETE(LSMHANDLE handle, const CONTEXT_REC* context);
/// Without freeing their seats.
TAMREL_EXPORT LsStatus LSMCONTEXTDELETEALL(LSMHANDLE handle, const LICENSE_REC* license);
TAMREL_EXPORT LsStatus LSMCONTEXTCLEANUP(LSMHANDLE handle);

// The usage log and its summaries. A null licence lists all records; the reads convert the product texts
// only.

/// `recordCount` gets the number of all log records. Counting reads them all, so pass null unless it is
/// needed.
TAMREL_EXPORT LsStatus LSMLOGENTRYFINDFIRST(LSMHANDLE handle, const LICENSE_REC* license, bool backwards,
                                            LOG_REC* entry, std::uint32_t* recordCount);
TAMREL_EXPORT LsStatus LSMLOGENTRYFINDNEXT(LSMHANDLE handle, const LICENSE_REC* license, bool backwards,
                                           LOG_REC* entry);
TAMREL_EXPORT LsStatus LSMLOGENTRYREAD(LSMHANDLE handle, DbRecordNumber address, LOG_REC* entry);
/// Both delete the one record with the entry's ID.
TAMREL_EXPORT LsStatus LSMLOGENTRYDELETE(LSMHANDLE handle, const LOG_REC* entry);
TAMREL_EXPORT LsStatus LSMLOGENTRYDELETEALL(LSMHANDLE handle, const LOG_REC* entry);
TAMREL_EXPORT LsStatus LSMLOGSUMMARYREAD(LSMHANDLE handle, DbRecordNumber address, LOGSUM_REC* summary);
TAMREL_EXPORT LsStatus LSMLOGSUMMARYDELETE(LSMHANDLE handle, const LOGSUM_REC* summary);

/// Read the record of a table window's current row; kLsSystemUnavailable if it has none.
TAMREL_EXPORT LsStatus LSMLOGGETCURRTBLENTRY(HWND table, LSMHANDLE handle, LOG_REC* entry);
TAMREL_EXPORT LsStatus LSMLOGSUMGETCURRTBLENTRY(HWND table, LSMHANDLE handle, LOGSUM_REC* summary);

}  // namespace tamrel
