// What the module's four table windows have in common.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "module.h"
#include "tconapi/table_document.h"
#include "vellsm/vellsm.h"
#include "window/icon.h"

namespace tamrel::tmet {

struct WindowKind {
    const char* className;
    Icon icon;
    std::string_view title;
    HelpContext help;
    bool marksBusy;
    const char* layoutFile;
    const char* table;
    std::vector<const char*> defaultColumns;

    /// Of a database or a table view file.
    ViewDescription view(const std::string& path, QueryConditions conditions = {}) const;
    /// No condition for a licence without a product.
    QueryConditions onProduct(const char* field, const LICENSE_REC& license) const;
};
extern const WindowKind kLicenseWindow, kLogWindow, kUsersWindow, kSummaryWindow;

void registerWindowClasses();
void unregisterWindowClasses();
/// Writes the field files that are missing.
void createDefaultLayouts();

/// The path itself, or the database that a table view file names.
std::string databaseOf(const std::string& path);
/// True, after offering the converter, for a database of an old or foreign format.
bool needsConversion(const std::string& path);
/// For a window's title: the product and version, or without a product the file's name.
std::string subjectOf(const std::string& path, const LICENSE_REC& license = {});

class MeterWindow : public TableDocument {
public:
    /// Says why when it cannot.
    static void open(std::unique_ptr<MeterWindow> window, std::string_view subject, ViewDescription view);

    /// Ends the reading of the windows on a database, so that none keeps it open.
    static void letGoOf(const std::string& database);
    static void reloadAllOn(const std::string& database);

protected:
    MeterWindow(const WindowKind& kind, std::vector<TableButton> buttons, Commands commands);

    /// Decides on the buttons, the menu and the console's own commands alike.
    virtual bool allows(int command) const;
    /// Gets only commands that are allowed.
    virtual void run(int command) = 0;
    virtual void openQueried(ViewDescription view) const = 0;

    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    bool hasRows() const { return table().rowCount() > 0; }
    bool hasOneSelected() const { return table().selection().count == 1; }
    void setSubject(std::string_view subject);
    LsmFiles openFiles() const;

    /// Reads and deletes each selected record, and says `failure` once if any could not be deleted. One that
    /// has gone already is no failure.
    template <class Record, class Read, class Delete>
    void deleteSelected(Read read, Delete remove, std::string_view failure) {
        const LsmFiles files = openFiles();
        deleteEachSelected(failure, [&](RecordAddress address) -> std::optional<LsStatus> {
            Record record;
            if (read(files, address, &record) != kLsSuccess) return std::nullopt;
            return remove(files, &record);
        });
    }

    /// The records of all rows that can still be read.
    template <class Record, class Read>
    std::vector<Record> readAllRows(Read read) const {
        const WaitCursor wait;
        table().finishReading();
        const LsmFiles files = openFiles();
        std::vector<Record> records;
        for (std::size_t row = 0; const auto address = TScal_GetRowRecord(table().view(), row); ++row)
            if (Record record; read(files, *address, &record) == kLsSuccess) records.push_back(record);
        return records;
    }

    /// Puts an empty usage log in the place of this window's.
    void clearLog(int attempts);

private:
    static std::vector<MeterWindow*> windowsOn(const std::string& database);

    /// `remove` answers nothing for a record that it cannot read.
    void deleteEachSelected(std::string_view failure,
                            const std::function<std::optional<LsStatus>(RecordAddress)>& remove);

    void updateButtons() override;
    LRESULT state(WPARAM kind) const override;
    bool onCommand(int id, int code) override;
    void onDestroy() override;
    /// A window shows one file, but its records can be worked on only with the partner open too. Says why
    /// not.
    bool canOpenBothFiles() const;
    LRESULT copyTitle(char* buffer) const;

    const WindowKind& kind_;
    std::vector<TableButton> buttons_;
    std::string database_;  ///< Empty until the window is filled.
};

}  // namespace tamrel::tmet
