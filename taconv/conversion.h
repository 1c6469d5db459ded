#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "old_database.h"
#include "program.h"
#include "tautil/progress.h"

namespace tamrel::taconv {

constexpr std::string_view kCaption = "Database Conversion";

/// What the converter of each kind works with: the two files, and the user.
class Conversion {
public:
    enum { kGoOnButton = 5, kIgnoreBox = 151, kSubjectText = 152 };

    Conversion(OldDatabase& oldDatabase, std::string pathOfNew, const Options& options, HWND owner);

    /// Shows the box, and leaves the user a second to cancel in.
    void openProgress(std::int64_t total);
    void openProgress() { openProgress(old.recordCount()); }
    void closeProgress() { progress_.reset(); }
    /// Counts records as done. False once the user has cancelled.
    [[nodiscard]] bool advance(int records = 1);
    /// Asks whether to go on without a record, unless errors are being ignored. No cancels the conversion.
    /// The subject, when there is one, says what was not converted.
    [[nodiscard]] bool mayPassOverError(std::string_view subject = {});
    bool isCancelled() const { return cancelled_; }

    OldDatabase& old;
    const std::string newPath;  ///< There is no such file yet.
    const std::string siteId;

private:
    std::string name_;
    HWND owner_;
    bool ignoresErrors_;
    bool cancelled_ = false;
    std::int64_t done_ = 0;
    std::optional<ProgressBox> progress_;
};

enum class Outcome { kDone, kNotCreated, kStopped };

constexpr Outcome outcomeOf(bool copiedAll) {
    return copiedAll ? Outcome::kDone : Outcome::kStopped;
}

// Each creates the new database, opens the progress box, copies the records and closes the database.

Outcome convertJobQueue(Conversion& conversion);
Outcome convertLicenses(Conversion& conversion);
Outcome convertUsageLog(Conversion& conversion);
Outcome convertInventory(Conversion& conversion);
Outcome convertApplications(Conversion& conversion);

}  // namespace tamrel::taconv
