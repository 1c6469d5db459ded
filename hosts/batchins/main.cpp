// batchins: stands in for the batch installer. The console starts it on the site's WAN installation job.

#include <algorithm>
#include <iterator>

#include "base/file_system.h"
#include "base/format.h"
#include "base/ini_file.h"
#include "base/path.h"
#include "base/site.h"
#include "host/host.h"
#include "window/message_box.h"
#include "wizard.h"

namespace tamrel::batchins {
namespace {

/// Leaves the sites that failed in the job, for another attempt. A job that has been changed meanwhile stays.
Status retire(IniFile& file, wanjob::Job job, std::vector<wanjob::JobSite> failed) {
    if (wanjob::jobIn(file) != job) return {};
    if (failed.empty()) {
        file.discard();
        return {};
    }
    job.time.clear();
    job.sites = std::move(failed);
    for (wanjob::JobSite& site : job.sites) {
        site.isInstalled = false;
        site.logStart.reset();
    }
    return wanjob::putJob(file, job);
}

/// The sites that consoles have added after those of the job while it ran, as they do while a job runs.
std::vector<wanjob::JobSite> sitesAddedTo(const wanjob::Job& job, const wanjob::Job& now) {
    if (now.sites.size() <= job.sites.size()) return {};
    wanjob::Job before = now;
    before.sites.resize(job.sites.size());
    if (before != job) return {};
    return {now.sites.begin() + static_cast<std::ptrdiff_t>(job.sites.size()), now.sites.end()};
}

/// Records what the next installer needs to go on after this one, if this one is stopped.
Status updateSite(const wanjob::JobFile& file, const wanjob::Job& job, std::size_t place,
                  const wanjob::JobSite& site) {
    return file.update([&](IniFile& now) {
        wanjob::Job read = wanjob::jobIn(now);
        if (read.sites.size() < job.sites.size()) return Status();
        read.sites.resize(job.sites.size());
        if (read != job) return Status();  // Not this job any more.
        return wanjob::putSite(now, place + 1, site);
    });
}

std::string lineOf(const wanjob::JobSite& site, const Status& status) {
    return formatText("%s (%s): %s", site.name, site.id,
                      status.ok() ? "installed." : "not installed. " + status.message());
}

/// Whether an installer that was stopped had installed the site but not yet marked it: its line for the site
/// is in the log after where the site began.
bool wasInstalledBefore(const wanjob::Job& job, const wanjob::JobSite& site) {
    if (!site.logStart) return false;
    const std::string log = readTextFile(job.logFile).valueOr("");
    return *site.logStart <= log.size() &&
           std::string_view(log).substr(*site.logStart).find(lineOf(site, {}) + "\r\n") !=
               std::string_view::npos;
}

/// Gives a line for each site.
Result<std::string> runJob() {
    TAMREL_TRY(Site::check());
    const wanjob::JobFile file(joinPath(Site::dataDirectory(), wanjob::kJobFileName));
    // Held before the job is read, so that a console that finds no installer at a running job knows that
    // nobody will read it again.
    TAMREL_ASSIGN(const File installer, file.holdInstaller());
    TAMREL_ASSIGN(wanjob::Job job, file.read());
    if (job.sites.empty()) return Status(Error::kFileNotFound, "No site is selected for installation.");
    if (!isValidFileName(job.product.code) ||
        !directoryExists(joinPath(wanjob::disksDirectory(), job.product.code))) {
        std::vector<wanjob::JobSite> left;
        std::ranges::copy_if(job.sites, std::back_inserter(left),
                             [](const auto& site) { return !site.isInstalled; });
        TAMREL_TRY(file.update([&](IniFile& now) { return retire(now, job, left); }));
        return Status(Error::kPathNotFound,
                      formatText("The disks of product %s are not loaded.", job.product.code));
    }

    Wizard wizard(job);
    std::string report = job.product.description + "\n\n";
    std::vector<wanjob::JobSite> failed;
    for (std::size_t place = 0;; ++place) {
        if (place == job.sites.size()) {
            // What is read last decides whether the job is done, in one turn with the consoles that add
            // sites to it, so that a site added after it cannot be missed.
            std::vector<wanjob::JobSite> added;
            TAMREL_TRY(file.update([&](IniFile& now) {
                added = sitesAddedTo(job, wanjob::jobIn(now));
                return added.empty() ? retire(now, job, failed) : Status();
            }));
            if (added.empty()) break;
            job.sites.insert(job.sites.end(), added.begin(), added.end());
        }
        wanjob::JobSite site = job.sites[place];
        if (site.isInstalled) continue;  // By an installer that was stopped.
        if (wasInstalledBefore(job, site)) {
            // Its line is in the log already, and it is not installed again.
            site.isInstalled = true;
            updateSite(file, job, place, site).ignore();
            continue;
        }
        site.logStart = fileInfo(job.logFile).valueOr({}).size;
        updateSite(file, job, place, site).ignore();  // Without it, the site is installed again after a stop.
        const Status status = wizard.install(place);
        if (!status.ok()) failed.push_back(site);
        const std::string line = lineOf(site, status);
        appendToFile(job.logFile, line + "\r\n\r\n").ignore();
        report += line + '\n';
        if (status.ok()) {
            site.isInstalled = true;
            updateSite(file, job, place, site).ignore();  // Only a stop makes it matter.
        }
    }
    report += "\nThe log is " + job.logFile;
    if (!failed.empty()) return Status(Error::kGeneralFailure, report);
    return report;
}

Status run() {
    const Result<std::string> report = runJob();
    if (HasDisplay())
        MessageBox(0, report.valueOr(report.status().message()), "WAN Installation",
                   report ? MB_ICONINFORMATION : MB_ICONEXCLAMATION);
    if (report) printLine(*report);
    return report.status();
}

}  // namespace
}  // namespace tamrel::batchins

int main(int argc, char** argv) {
    CLI::App app("Install a product at the sites of the pending WAN installation.", "batchins");
    return tamrel::runHost(app, argc, argv, tamrel::batchins::run);
}
