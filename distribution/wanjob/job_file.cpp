#include "wanjob/job_file.h"

#include "base/file_system.h"
#include "base/format.h"
#include "base/ini_file.h"
#include "base/path.h"
#include "base/site.h"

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

std::string siteSection(std::size_t number) {
    return formatText("Site%04d", number);
}

Status setGeneral(IniFile& file, const Product& product, std::string_view logFile) {
    TAMREL_TRY(file.set(kInstall, kProductCode, product.code));
    TAMREL_TRY(file.set(kInstall, kProductDescription, product.description));
    return file.set(kInstall, kLogFile, logFile);
}

}  // namespace

std::string disksDirectory() {
    return joinPath(directoryOf(Site::programDirectory()), "DISKS");
}

bool JobFile::exists() const {
    return fileExists(path_);
}

Result<Job> JobFile::read() const {
    TAMREL_ASSIGN(const IniFile file, IniFile::load(path_));
    Job job{.time = file.get(kDelay, kTime),
            .product = {file.get(kInstall, kProductCode), file.get(kInstall, kProductDescription)},
            .logFile = file.get(kInstall, kLogFile)};
    for (;;) {
        const std::string section = siteSection(job.sites.size() + 1);
        JobSite site{file.get(section, kSiteId), file.get(section, kSiteName)};
        if (site.id.empty()) return job;
        job.sites.push_back(std::move(site));
    }
}

Status JobFile::write(const Job& job) const {
    IniFile file;
    if (!job.time.empty()) TAMREL_TRY(file.set(kDelay, kTime, job.time));
    TAMREL_TRY(setGeneral(file, job.product, job.logFile));
    for (std::size_t place = 0; place < job.sites.size(); ++place) {
        TAMREL_TRY(file.set(siteSection(place + 1), kSiteId, job.sites[place].id));
        TAMREL_TRY(file.set(siteSection(place + 1), kSiteName, job.sites[place].name));
    }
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
