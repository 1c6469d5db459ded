#pragma once

#include <string>
#include <string_view>

#include "base/file.h"
#include "base/format.h"

namespace tamrel::rinstall {

constexpr const char* kStarting = "Installation program is starting.";
constexpr const char* kCompleted = "Installation program completed successfully.";
constexpr const char* kAborted = "Installation program aborted.";
constexpr const char* kNoLogon = "Installation program could not logon to remote site.";
constexpr const char* kNoSiteDatabase = "Could not open site database (tadmin.sit).";
constexpr const char* kNoSiteRecord = "Could not locate record in site database.";
constexpr const char* kNoTransferInformation = "Could not locate file transfer information for this site.";
constexpr const char* kBadServerName = "Invalid server name.";
constexpr const char* kNoConnection = "Could not establish connection.";
constexpr const char* kBadControlFile = "Invalid control file (onesite.inf).";
constexpr const char* kCopyFailed = "Error copying Site Database (TADMIN.SIT).";

/// Without a path, or with one that cannot be written, it does nothing.
class InstallLog {
public:
    InstallLog() = default;
    explicit InstallLog(std::string path) : path_(std::move(path)) {}

    void note(std::string_view message) const { append(formatText("   %s\r\n", message)); }
    void error(std::string_view message) const { append(formatText("   Error! %s\r\n", message)); }
    /// Logs a failure, and answers whether there was none.
    bool check(const Status& status) const {
        if (!status.ok()) error(status.message());
        return status.ok();
    }

private:
    void append(std::string_view line) const {
        if (!path_.empty()) appendToFile(path_, line).ignore();
    }

    std::string path_;
};

}  // namespace tamrel::rinstall
