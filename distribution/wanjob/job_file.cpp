#include "wanjob/job_file.h"

#include "base/clock.h"
#include "base/file_system.h"
#include "base/format.h"
#include "base/ini_file.h"
#include "base/path.h"
#include "base/site.h"
#include "base/text.h"

namespace tamrel::wanjob {
namespace {

constexpr std::string_view kDelay = "Delay";
constexpr std::string_view kTime = "Time";
constexpr std::string_view kInstall = "Install";
constexpr std::string_view kProductCode = "Product";
constexpr std::string_view kProductDescription = "ProductDesc";
constexpr std::string_view kLogFile = "LogFile";
constexpr std::string_view kSiteId = "SiteName";
constexpr std::string_view kSiteName = "SiteDesc";
constexpr std::string_view kInstalled = "Installed";
constexpr std::string_view kYes = "Yes";
constexpr std::string_view kLogStart = "LogStart";
/// Beside the job file; consoles that know nothing of it leave it alone.
constexpr std::string_view kInstallerExtension = "RUN";
constexpr ByteRange kInstallerByte{0, 1};
constexpr ByteRange kStarterByte{1, 1};
constexpr ByteRange kEitherByte{0, 2};
/// Another installer may take as long as a site takes over the network, so its end is looked for seldom.
constexpr std::int64_t kInstallerPollMicroseconds = 1'000'000;

std::string siteSection(std::size_t number) {
    return formatText("Site%04d", number);
}

Status setGeneral(IniFile& file, const Product& product, std::string_view logFile) {
    TAMREL_TRY(file.set(kInstall, kProductCode, product.code));
    TAMREL_TRY(file.set(kInstall, kProductDescription, product.description));
    return file.set(kInstall, kLogFile, logFile);
}

}  // namespace

Job jobIn(const IniFile& file) {
    Job job{.time = file.get(kDelay, kTime),
            .product = {file.get(kInstall, kProductCode), file.get(kInstall, kProductDescription)},
            .logFile = file.get(kInstall, kLogFile)};
    for (;;) {
        const std::string section = siteSection(job.sites.size() + 1);
        JobSite site{file.get(section, kSiteId), file.get(section, kSiteName),
                     equalIgnoringCase(file.get(section, kInstalled), kYes)};
        if (site.id.empty()) return job;
        if (const std::optional<std::int64_t> start = parseInteger(file.get(section, kLogStart));
            start && *start >= 0)
            site.logStart = static_cast<std::uint64_t>(*start);
        job.sites.push_back(std::move(site));
    }
}

Status putJob(IniFile& file, const Job& job) {
    file = IniFile();
    if (!job.time.empty()) TAMREL_TRY(file.set(kDelay, kTime, job.time));
    TAMREL_TRY(setGeneral(file, job.product, job.logFile));
    for (std::size_t place = 0; place < job.sites.size(); ++place)
        TAMREL_TRY(putSite(file, place + 1, job.sites[place]));
    return {};
}

Status putSite(IniFile& file, std::size_t number, const JobSite& site) {
    TAMREL_TRY(file.set(siteSection(number), kSiteId, site.id));
    TAMREL_TRY(file.set(siteSection(number), kSiteName, site.name));
    const std::string section = siteSection(number);
    if (site.logStart)
        TAMREL_TRY(file.set(section, kLogStart, std::to_string(*site.logStart)));
    else
        file.remove(section, kLogStart);
    if (site.isInstalled) return file.set(section, kInstalled, kYes);
    file.remove(section, kInstalled);
    return {};
}

std::string disksDirectory() {
    return joinPath(directoryOf(Site::programDirectory()), "DISKS");
}

bool JobFile::exists() const {
    return fileExists(path_);
}

Result<Job> JobFile::read() const {
    TAMREL_ASSIGN(const IniFile file, IniFile::load(path_));
    return jobIn(file);
}

Status JobFile::write(const Job& job) const {
    IniFile file;
    TAMREL_TRY(putJob(file, job));
    return file.save(path_);
}

Status JobFile::remove() const {
    return exists() ? deleteFile(path_) : Status();
}

Status JobFile::writeGeneral(const Product& product, std::string_view logFile) const {
    return IniFile::update(path_, [&](IniFile& file) { return setGeneral(file, product, logFile); });
}

Status JobFile::writeSiteId(std::size_t number, std::string_view id) const {
    return writeSetting(path_, siteSection(number), kSiteId, id);
}

Status JobFile::writeSiteName(std::size_t number, std::string_view name) const {
    return writeSetting(path_, siteSection(number), kSiteName, name);
}

Status JobFile::exchangeTime(std::string_view from, std::string_view to) const {
    return IniFile::update(path_, [&](IniFile& file) {
        return file.get(kDelay, kTime) == from ? file.set(kDelay, kTime, to) : Error::kCancelled;
    });
}

}  // namespace tamrel::wanjob

namespace tamrel::wanjob {

Result<File> JobFile::holdInstaller() const {
    const std::string path = withExtension(path_, kInstallerExtension);
    // The mark is never deleted: one that waits for it may have it open already.
    TAMREL_ASSIGN(File mark,
                  File::open(path, {.access = Access::kReadWrite, .creation = Creation::kOpenOrCreate}));
    for (;;) {
        const Status locked = mark.tryLock(kInstallerByte);
        if (locked.ok()) return mark;
        if (locked.error() != Error::kLockViolation) return locked;
        sleepRealMicroseconds(kInstallerPollMicroseconds);
    }
}

Result<File> JobFile::holdStart() const {
    TAMREL_ASSIGN(File mark, File::open(withExtension(path_, kInstallerExtension),
                                        {.access = Access::kReadWrite, .creation = Creation::kOpenOrCreate}));
    TAMREL_TRY(mark.tryLock(kStarterByte, LockKind::kShared));
    return mark;
}

bool JobFile::isInstallerAtWork() const {
    const Result<File> mark = File::open(withExtension(path_, kInstallerExtension));
    return mark && mark->isLockedByOther(kInstallerByte).valueOr(false);
}

std::optional<bool> JobFile::findInstaller() const {
    // A starter's shared lock is in the way only of an exclusive one, which a read-only open cannot try.
    const std::string path = withExtension(path_, kInstallerExtension);
    Result<File> mark = File::open(path, {.access = Access::kReadWrite});
    if (mark.error() == Error::kAccessDenied) mark = File::open(path);
    // A missing mark may belong to an installer that knows nothing of it: the installer that a console
    // starts has one before the job is marked "Running".
    if (!mark) return std::nullopt;
    const Result<bool> isLocked = mark->isLockedByOther(kEitherByte);
    return isLocked ? std::optional(*isLocked) : std::nullopt;
}

}  // namespace tamrel::wanjob
