// What the console and the batch installer share (docs/formats/wan-installation.md). Texts are ANSI.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/file.h"
#include "base/ini_file.h"
#include "base/status.h"

namespace tamrel::wanjob {

constexpr std::string_view kJobFileName = "WANSETUP.INF";
constexpr std::string_view kLogFileName = "REMOTE.LOG";
constexpr std::string_view kProductFileName = "INSTALL.INF";
constexpr std::string_view kDiskListName = "disks.inf";
/// Takes the place of a job's time once the installer has been started for it.
constexpr std::string_view kRunning = "Running";

struct Product {
    std::string code;  ///< The name of its directory in disksDirectory().
    std::string description;

    bool operator==(const Product&) const = default;
};

inline Product defaultProduct() {
    return {"TAN20", "Tamrel Administrator For Networks V2.0"};
}

struct JobSite {
    std::string id;
    std::string name;
    /// By an installer that was stopped before the whole job was done; the next one goes on after it.
    bool isInstalled = false;
    /// The length of the job's log when an installer began this site, so that one that goes on after it
    /// finds there whether the site was done before the other could mark it.
    std::optional<std::uint64_t> logStart;

    /// Being installed does not make it another site.
    bool operator==(const JobSite& other) const { return id == other.id && name == other.name; }
};

struct Job {
    std::string time;  ///< Empty unless the job is scheduled.
    Product product;
    std::string logFile;
    std::vector<JobSite> sites;

    bool operator==(const Job&) const = default;
};

/// The job that a settings file holds; its product code is empty if it has no [Install] section.
Job jobIn(const IniFile& file);
/// Replaces what the file holds by the job.
Status putJob(IniFile& file, const Job& job);
/// Sites are numbered from 1.
Status putSite(IniFile& file, std::size_t number, const JobSite& site);

/// Where the products' disks are kept, beside the console's program directory.
std::string disksDirectory();

class JobFile {
public:
    JobFile() = default;
    explicit JobFile(std::string path) : path_(std::move(path)) {}

    bool exists() const;
    /// A missing file is an empty job.
    Result<Job> read() const;
    /// Replaces the file.
    Status write(const Job& job) const;
    /// Succeeds if there is no file.
    Status remove() const;

    Status writeGeneral(const Product& product, std::string_view logFile) const;
    /// Sites are numbered from 1.
    Status writeSiteId(std::size_t number, std::string_view id) const;
    Status writeSiteName(std::size_t number, std::string_view name) const;
    /// kCancelled if the time is no longer `from`, so that of several consoles only one starts a job.
    Status exchangeTime(std::string_view from, std::string_view to) const;
    /// Reads and changes the file in one turn with every other writer of it, the installer's as well as the
    /// consoles'. The change may be run again.
    Status update(const std::function<Status(IniFile&)>& change) const {
        return IniFile::update(path_, change);
    }

    /// The installer holds this for as long as it works on the job, and it ends with the installer, even
    /// with a workstation that is switched off. It waits while another installer holds it.
    Result<File> holdInstaller() const;
    /// A console holds this from before it starts an installer until that has ended, so that the installer
    /// is never taken for gone while it is on its way. Several consoles may hold it at once.
    Result<File> holdStart() const;
    /// Whether an installer works on the job, or is on its way to it; nothing where that cannot be found
    /// out, as at a site whose installer is older than the mark.
    std::optional<bool> findInstaller() const;
    /// A "Running" job that has no installer was stopped before it was done. One is taken to be at work
    /// where that cannot be found out.
    bool hasInstaller() const { return findInstaller().value_or(true); }
    /// Whether an installer holds the job now, not only on its way to it or showing what it did after it.
    /// A job without a time is held so only while it runs: one that has none after it was left to be tried
    /// again. False where that cannot be found out.
    bool isInstallerAtWork() const;

private:
    std::string path_;
};

}  // namespace tamrel::wanjob
