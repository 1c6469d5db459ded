// Start and end, new files, and handles.

#include "open_files.h"

#include <map>
#include <memory>

#include "base/file_system.h"
#include "base/path.h"
#include "velnet/drives.h"
#include "velnet/network.h"
#include "window/window.h"

namespace tamrel {
namespace {

using namespace vellsm;
using vellsl::statusOf;

struct Library {
    int starts = 0;
    DbSession engine;
    std::map<LSMHANDLE, OpenFiles> files;
    LSMHANDLE lastHandle = 0;

    /// Numbers are not used again soon, so that a stale handle is noticed. 0 if all are taken.
    LSMHANDLE unusedHandle() {
        if (files.size() == UINT16_MAX) return 0;
        while (++lastHandle == 0 || files.contains(lastHandle)) {
        }
        return lastHandle;
    }
};

/// Null while not started. Never destroyed at exit, when the engine may have gone already.
Library* library = nullptr;

bool hasExtension(std::string_view path, std::string_view extension) {
    return equalIgnoringCase(extensionOf(path), extension);
}

struct PairPaths {
    std::string licenses;
    std::string log;
};

std::optional<PairPaths> pairPathsOf(const std::string& path) {
    if (directoryExists(path))
        return PairPaths{joinPath(path, kLicenseDatabaseFile), joinPath(path, kUsageLogFile)};
    if (hasExtension(path, "LIC")) return PairPaths{path, joinPath(directoryOf(path), kUsageLogFile)};
    if (hasExtension(path, "LOG")) return PairPaths{joinPath(directoryOf(path), kLicenseDatabaseFile), path};
    return std::nullopt;
}

bool openPair(OpenFiles& files, const PairPaths& paths) {
    const auto openTwice = [](auto open, Database& file, const std::string& path) {
        return open(file, library->engine, path) || open(file, library->engine, path);
    };
    files.server = Net_GetServerFromPath(paths.licenses);
    if (!openTwice(openLicenseDatabase, files.licenses, paths.licenses)) return false;
    if (openTwice(openUsageLog, files.log, paths.log)) return true;
    // Building fails when somebody else has been quicker, whose log serves as well.
    LSCREATELOGDB(paths.log.c_str(), true);
    return openTwice(openUsageLog, files.log, paths.log);
}

bool addInfoRecord(const std::string& path) {
    const DbSession engine;
    Database file;
    const Timestamp now = Net_GetServerDateAndTime();
    LsInfoRow info{.lastWorkstationSweep = now, .lastReservationSweep = now};
    return openLicenseDatabase(file, engine, path) && vellsl::assignNewId(file, info.id) &&
           RecordCursor(file, kLsInfoTable).add(info) && file.close();
}

LsStatus createLicenseDatabase(const char* path) {
    if (LSCREATELICENSEDB(path) != kLsSuccess) return kLsSystemFailure;
    if (addInfoRecord(path)) return kLsSuccess;
    deleteFile(path).ignore();
    return kLsSystemFailure;
}

LsStatus createUsageLog(const char* path) {
    const DbSession engine;
    Database file;
    return statusOf(LSCREATELOGDB(path, true) == kLsSuccess && openUsageLog(file, engine, path));
}

const char* pathInProperty(HWND window, const char* property) {
    return reinterpret_cast<const char*>(GetProp(window, textOf(property)));
}

}  // namespace

OpenFiles* vellsm::filesOf(LSMHANDLE handle) {
    if (!library) return nullptr;
    const auto found = library->files.find(handle);
    return found == library->files.end() ? nullptr : &found->second;
}

LsStatus LSMINIT(DBSESSION** session) {
    if (!library) {
        auto started = std::make_unique<Library>();
        if (!started->engine) return kLsSystemUnavailable;
        Net_Init();
        library = started.release();
        if (session) *session = library->engine.get();
    }
    ++library->starts;
    return kLsSuccess;
}

LsStatus LSMDONE(DBSESSION*) {
    if (!library) return kLsUnknownStatus;
    if (--library->starts > 0) return kLsSuccess;
    bool closed = true;
    while (!library->files.empty()) closed &= LSMCLOSE(library->files.begin()->first) == kLsSuccess;
    delete std::exchange(library, nullptr);
    Net_Done();
    return statusOf(closed);
}

LsStatus LSMOPEN(const char* path, LSMHANDLE* handle) {
    if (handle) *handle = 0;
    if (!path || !handle) return kLsSystemFailure;
    OpenFiles files;
    const std::optional<PairPaths> paths = pairPathsOf(path);
    if (!library || !paths || !openPair(files, *paths)) return kLsSystemUnavailable;
    *handle = library->unusedHandle();
    if (*handle != 0) library->files.emplace(*handle, std::move(files));
    return statusOf(*handle != 0);
}

LsStatus LSMCLOSE(LSMHANDLE handle) {
    OpenFiles* const files = filesOf(handle);
    if (!files) return kLsSystemFailure;
    const bool closedLicenses = files->licenses.close();
    const bool closedLog = files->log.close();
    library->files.erase(handle);
    return statusOf(closedLicenses && closedLog);
}

LsStatus LSMCREATE(const char* path) {
    if (!path) return kLsSystemFailure;
    if (extensionOf(path).empty()) return kLsSystemUnavailable;
    if (hasExtension(path, "LIC")) return createLicenseDatabase(path);
    return hasExtension(path, "LOG") ? createUsageLog(path) : kLsSystemFailure;
}

LsStatus LSMGETLSM(HWND window, const char* property, LSMHANDLE* handle) {
    return LSMGETDBBYPROPERTY(window, property, handle, nullptr, nullptr);
}

LsStatus LSMGETDBBYFILENAME(HWND, const char* path, LSMHANDLE* handle, PSP** licenses, PSP** log) {
    const LsStatus status = LSMOPEN(path, handle);
    OpenFiles* const files = status == kLsSuccess ? filesOf(*handle) : nullptr;
    if (licenses) *licenses = files ? files->licenses.psp() : nullptr;
    if (log) *log = files ? files->log.psp() : nullptr;
    return status;
}

LsStatus LSMGETDBBYPROPERTY(HWND window, const char* property, LSMHANDLE* handle, PSP** licenses, PSP** log) {
    const char* const path = pathInProperty(window, property);
    const LsStatus status = LSMGETDBBYFILENAME(window, path, handle, licenses, log);
    return path ? status : kLsSystemUnavailable;
}

LsStatus LSMCLOSELSM(LSMHANDLE handle) {
    if (handle != 0) LSMCLOSE(handle);
    return kLsSuccess;
}

LsStatus LSMCLOSEDB(LSMHANDLE handle) {
    return LSMCLOSELSM(handle);
}

std::uint16_t LSMMEMORYGETCRC16(const void* memory, std::uint16_t length) {
    return LSMEMORYGETCRC16(memory, length);
}

const Module* VELLSM_LIBINSTANCE() {
    static const std::optional<Module> self = Module::findLoaded("VELLSM");
    return self ? &*self : nullptr;
}

}  // namespace tamrel
