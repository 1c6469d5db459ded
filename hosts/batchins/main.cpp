// batchins: stands in for the batch installer. The console starts it on the site's WAN installation job.

#include "base/file_system.h"
#include "base/format.h"
#include "base/path.h"
#include "base/site.h"
#include "host/host.h"
#include "window/message_box.h"
#include "wizard.h"

namespace tamrel::batchins {
namespace {

/// Leaves the sites that failed in the job, for another attempt. A job that has been changed meanwhile stays.
Status retire(const wanjob::JobFile& file, wanjob::Job job, std::vector<wanjob::JobSite> failed,
              const wanjob::Job& now) {
    if (now != job) return {};
    job.time.clear();
    job.sites = std::move(failed);
    return job.sites.empty() ? file.remove() : file.write(job);
}

/// The sites that consoles have added after those of the job while it ran, as they do while a job runs.
std::vector<wanjob::JobSite> sitesAddedTo(const wanjob::Job& job, const wanjob::Job& now) {
    if (now.sites.size() <= job.sites.size()) return {};
    wanjob::Job before = now;
    before.sites.resize(job.sites.size());
    if (before != job) return {};
    return {now.sites.begin() + static_cast<std::ptrdiff_t>(job.sites.size()), now.sites.end()};
}

/// Gives a line for each site.
Result<std::string> runJob() {
    TAMREL_TRY(Site::check());
    const wanjob::JobFile file(joinPath(Site::dataDirectory(), wanjob::kJobFileName));
    TAMREL_ASSIGN(wanjob::Job job, file.read());
    if (job.sites.empty()) return Status(Error::kFileNotFound, "No site is selected for installation.");
    if (!isValidFileName(job.product.code) ||
        !directoryExists(joinPath(wanjob::disksDirectory(), job.product.code))) {
        TAMREL_TRY(retire(file, job, job.sites, job));
        return Status(Error::kPathNotFound,
                      formatText("The disks of product %s are not loaded.", job.product.code));
    }

    Wizard wizard(job);
    std::string report = job.product.description + "\n\n";
    std::vector<wanjob::JobSite> failed;
    wanjob::Job now;
    for (std::size_t place = 0;; ++place) {
        if (place == job.sites.size()) {
            // What is read last decides whether the job is done, so that a site added after it cannot be
            // missed.
            now = file.read().valueOr({});
            const std::vector<wanjob::JobSite> added = sitesAddedTo(job, now);
            if (added.empty()) break;
            job.sites.insert(job.sites.end(), added.begin(), added.end());
        }
        const wanjob::JobSite& site = job.sites[place];
        const Status status = wizard.install(place);
        if (!status.ok()) failed.push_back(site);
        const std::string line =
            formatText("%s (%s): %s", site.name, site.id,
                       status.ok() ? "installed." : "not installed. " + status.message());
        appendToFile(job.logFile, line + "\r\n\r\n").ignore();
        report += line + '\n';
    }
    report += "\nThe log is " + job.logFile;
    TAMREL_TRY(retire(file, job, failed, now));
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
