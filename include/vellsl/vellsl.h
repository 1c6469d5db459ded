// The licence server library: it grants, queues and takes back licences, and writes the usage log.
//
// There is no server. Every program works on the shared files itself, and this library's state belongs to the
// process. Paths and texts that are arguments are ANSI. A null pointer, or a call that needs the databases
// outside LSINIT and LSDONE, gives kLsSystemFailure.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/export.h"
#include "base/module.h"
#include "vellsl/config.h"
#include "vellsl/records.h"
#include "vellsl/status.h"

namespace tamrel {

// New files. Each appears whole or not at all, and never in place of another.

/// Without the LSInfo record that requests need: LSMCREATE adds that.
TAMREL_EXPORT LsStatus LSCREATELICENSEDB(const char* path);
/// Builds the log, or else copies the template that lies beside it.
TAMREL_EXPORT LsStatus LSCREATELOGDB(const char* path, bool build);

// Start, end and settings.

/// For LSINIT: the paths of the previous start.
inline const char* const kLsPreviousPath = reinterpret_cast<const char*>(std::uintptr_t{0xFFFF});

/// The first call opens the licence database (a file, its directory, or for null the configuration's) and the
/// log beside it; later calls only count, and answer as the first did. Each needs its LSDONE, failed or not.
TAMREL_EXPORT LsStatus LSINIT(const char* path);
TAMREL_EXPORT LsStatus LSDONE();

/// Keeps the library started for a scope.
class [[nodiscard]] LsStart {
public:
    explicit LsStart(const char* path) : status_(LSINIT(path)) {}
    ~LsStart() { LSDONE(); }
    LsStart(const LsStart&) = delete;
    LsStart& operator=(const LsStart&) = delete;

    explicit operator bool() const { return status_ == kLsSuccess; }
    LsStatus status() const { return status_; }

private:
    LsStatus status_;
};

/// After a failure, and before its LSDONE: the path of the file that needs a rebuild, if that was the cause.
TAMREL_API std::optional<std::string> damagedMeterFile();

/// The first three characters begin the ID of every record made from now on.
TAMREL_EXPORT LsStatus LSSITEIDSET(const char* siteId);
TAMREL_EXPORT LsStatus LSSITEIDGET(char* buffer, std::uint16_t size);
/// For files opened later; 0 stands for the engine's default.
TAMREL_EXPORT std::uint16_t LSSETLOCKINGTIMEOUT(std::uint16_t seconds);
TAMREL_EXPORT const Module* VELLSL_LIBINSTANCE();

constexpr std::size_t kLsPolicyNameSize = 32;
/// Only the policy's low byte counts. An unknown one gives "Unknown" and kLsUnknownPolicy.
TAMREL_EXPORT LsStatus LSGETPOLICYNAME(std::uint16_t policy, char name[kLsPolicyNameSize]);
TAMREL_EXPORT bool LSDATETIMEDURATION(const Timestamp* from, const Timestamp* to, Duration* duration);

/// A path as a licence stores it: in UNC form if wanted, in lower case, OEM. A directory is stored without a
/// closing backslash, unless it is a root.
TAMREL_API std::string meteredName(std::string_view path, bool useUnc);
/// The UNC form in which metering names a program: one name for a file, whichever drive or share reaches it.
/// A bare name, or a path that no share reaches, stays as it is.
TAMREL_API std::string meteredUncPath(std::string_view path);

// Lookups. Each clears the record first. Only a true miss is reported as one.

/// By the whole path, then the file name, then the directory; kLsNotMetered if no licence names any.
TAMREL_EXPORT LsStatus LSFINDLICENSEBYFILENAME(const char* programPath, LICENSE_REC* license);
/// kLsNotAuthorized if there is none.
TAMREL_EXPORT LsStatus LSFINDLICENSE(const char* publisher, const char* product, const char* version,
                                     LICENSE_REC* license);
TAMREL_EXPORT LsStatus LSFINDLICENSEBYINDEX(DbRecordNumber address, LICENSE_REC* license);
/// Also points the context at the record.
TAMREL_EXPORT LsStatus LSFINDLICENSEBYCONTEXT(CONTEXT_REC* context, LICENSE_REC* license);
TAMREL_EXPORT LsStatus LSMFINDLICENSEBYCONTEXT(PSP* database, CONTEXT_REC* context, LICENSE_REC* license);

// Requests and releases. Every request counts as one licence, whatever the units. A null comment is not
// logged.

/// Runs the sweeps that are due, then takes a seat of the licence or of one of its suites, whose record then
/// replaces the caller's. The handle, which a queued caller gets too, is the address of the context.
TAMREL_EXPORT LsStatus LSREQUESTCOMMON(LICENSE_REC* license, std::uint32_t units, const char* comment,
                                       std::uint32_t reserved, DbRecordNumber* handle,
                                       std::uint32_t* unitsGranted);
/// Ends one use; the last passes the seat to the first who waits, or gives it back. kLsNoLicenseInUse for a
/// context that is queued or gone.
TAMREL_EXPORT LsStatus LSRELEASECOMMON(LICENSE_REC* license, CONTEXT_REC* context, std::uint32_t units,
                                       const char* comment);
/// Starts the library, and releases and logs every context of this workstation.
TAMREL_EXPORT LsStatus LSRELEASEALL(const char* path);
/// Starts the library, and gives up the places in queues and the reservations of this workstation, as its
/// agent ends. A reserved seat passes on to the next who waits. Nothing was held, so nothing is logged.
TAMREL_EXPORT LsStatus LSLEAVEQUEUES(const char* path);

// The steps of those two. A context that they hand out lies in the library, until the next one is.

/// kLsBadHandle and null if there is none at the address.
TAMREL_EXPORT LsStatus LSLOADCONTEXT(DbRecordNumber handle, CONTEXT_REC** context);
/// The caller's context, or kLsNoLicenseInUse. One of an earlier session is released on the way. If it is a
/// suite's, the suite's record replaces the licence.
TAMREL_EXPORT LsStatus LSFINDCONTEXT(LICENSE_REC* license, CONTEXT_REC** context);
TAMREL_EXPORT LsStatus LSFINDCONTEXTCOMPONENT(LICENSE_REC* license, CONTEXT_REC** context);
TAMREL_EXPORT LsStatus LSFINDCONTEXTSUITE(LICENSE_REC* license, CONTEXT_REC** context);
/// A new context, not yet stored.
TAMREL_EXPORT LsStatus LSALLOCCONTEXT(LICENSE_REC* license, std::uint32_t reserved, CONTEXT_REC** context);
/// Adds or updates it. A use count above 1 raises the stored one by one. `address` may be null.
TAMREL_EXPORT LsStatus LSSAVECONTEXT(CONTEXT_REC* context, DbRecordNumber* address);
/// Counts the stored context down, or deletes it at its last use. The caller's gets the count before.
TAMREL_EXPORT LsStatus LSDELETECONTEXT(CONTEXT_REC* context);
/// The same in memory.
TAMREL_EXPORT LsStatus LSFREECONTEXT(CONTEXT_REC* context);
/// Charges one source, and gives the context its keys and the status. `unitsGranted` may be null.
TAMREL_EXPORT LsStatus LSALLOCLICENSE(CONTEXT_REC* context, std::uint32_t units, std::uint32_t* unitsGranted);
TAMREL_EXPORT LsStatus LSALLOCLICENSECOMPONENT(CONTEXT_REC* context, std::uint32_t units,
                                               std::uint32_t* unitsGranted);
TAMREL_EXPORT LsStatus LSALLOCLICENSESUITE(CONTEXT_REC* context, std::uint32_t units,
                                           std::uint32_t* unitsGranted);
/// Does nothing while other uses share the seat.
TAMREL_EXPORT LsStatus LSFREELICENSE(CONTEXT_REC* context, std::uint32_t units);
/// May add the caller to the licence's list, and count that. `added` may be null.
TAMREL_EXPORT bool LSVERIFYAUTHORIZATION(CONTEXT_REC* context, bool* added);
/// The first who waits, or kLsNoLicenseInUse.
TAMREL_EXPORT LsStatus LSFINDQUEUEDCONTEXT(LICENSE_REC* license, CONTEXT_REC* context);

// Cleanups, on a licence database of the caller's. They need no LSINIT, and log nothing.

/// Runs the sweeps that are due.
TAMREL_EXPORT LsStatus LSMCHECKCLEANUP(const char* server, PSP* database);
/// Runs both sweeps now.
TAMREL_EXPORT LsStatus LSCONTEXTCLEANUP(const char* server, PSP* database);
/// Releases what dead workstations hold, and puts every count right.
TAMREL_EXPORT LsStatus LSMWRKSTNCLEANUP(const char* server, PSP* database);
TAMREL_EXPORT LsStatus LSMRESERVATIONCLEANUP(const char* server, PSP* database);
/// Deletes the context, whatever its use count, and frees its seat. The context must point at its licence.
TAMREL_EXPORT LsStatus LSMRELEASECONTEXT(const char* server, PSP* database, CONTEXT_REC* context);
TAMREL_EXPORT LsStatus LSMDELETECONTEXT(PSP* database, CONTEXT_REC* context);
TAMREL_EXPORT LsStatus LSMFREELICENSE(const char* server, PSP* database, CONTEXT_REC* context,
                                      std::uint32_t units);

// The usage log.

/// Writes a record, or in batch mode queues it. `context` may be null; a null comment writes nothing.
TAMREL_EXPORT LsStatus LSLOGCOMMENT(const CONTEXT_REC* context, LogEvent event, const char* comment,
                                    LsStatus status);
/// Writes the queue; what cannot be written stays in it. Unless forced, kLsInsufficientUnits while one to
/// four records wait. It needs no LSINIT.
TAMREL_EXPORT LsStatus LSFLUSHCOMMENTS(bool force);
/// Turning it off flushes.
TAMREL_EXPORT bool LSSETBATCHLOGGING(bool on);
/// Searching the log is not offered here: always kLsSystemFailure.
TAMREL_EXPORT LsStatus LSFINDLOGENTRY();

}  // namespace tamrel
