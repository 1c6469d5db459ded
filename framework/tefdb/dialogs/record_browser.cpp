// A developer's look into a database: one record at a time, nearly as it is stored.
#include <optional>
#include <string>
#include <vector>

#include "dialogs/table_list.h"
#include "field_value.h"
#include "tefdb/table.h"
#include "velgui/browse_edit.h"
#include "window/choosers.h"
#include "window/procedure_dialog.h"

namespace tamrel {
namespace {

using namespace ui;

enum : int { kFileEdit = 5001 };
enum : int {
    kTableCombo = 6001,
    kNext,
    kPrevious,
    kFirst,
    kLast,
    kTableButton,
    kFieldInfo,
    kRowsPanel,
    kFirstRow = 6100
};

// clang-format off
const DialogTemplate kOpenDialog{"Open TefDB Database", Column{
    Label{"Enter a file name:"},
    BrowseEdit{kFileEdit}.limit(kTdbPathSize - 1),
    Buttons{Ok{}, Cancel{}, Help{}}}};

const DialogTemplate kBrowserDialog{"Edit TefDB Database", Row{
    Column{ComboBox{kTableCombo}.sorted().width(40), Panel{kRowsPanel}}.stretch(),
    Buttons{Ok{IDOK, "Close"},
            Button{kNext, "&Next"}, Button{kPrevious, "&Prev"}, Button{kFirst, "&First"}, Button{kLast, "&Last"},
            Button{kTableButton, "&Table..."}.disabled(), Button{kFieldInfo, "Fld &Info"}.disabled(),
            Help{}}}};
// clang-format on

constexpr tefdb::LastFile kLastFile{"DataTypes", "TDBFile.dat"};

class OpenDatabaseDialog : public ProcedureDialog {
public:
    OpenDatabaseDialog() : ProcedureDialog(kOpenDialog, SCHMOPENFILEPROC) {}

    const std::string& path() const { return path_; }

private:
    void onInit() override { setText(kFileEdit, kLastFile.recall()); }

    void onClick(int id) override {
        if (id != kFileEdit) return;
        const FileChooser chooser{.types = {{"All Files (*.*)", "*.*"}, {"TefDB files (*.dat)", "*.dat"}},
                                  .directory = ".",
                                  .type = 1};
        if (const std::optional<FileChoice> choice = GetOpenFileName(handle(), chooser))
            setText(kFileEdit, choice->path());
    }

    void onOk() override {
        path_ = text(kFileEdit);
        kLastFile.keep(path_);
        end(IDOK);
    }

    std::string path_;
};

std::string plainText(const SCHMFLDINFO& field) {
    switch (field.byDataType) {
    case kFieldTime:
    case kFieldDate: return std::to_string(tefdb::valueOf<std::int16_t>(field));
    case kFieldInteger:
    case kFieldSmallInt: return std::to_string(tefdb::numberOf(field));
    default: return oemToAnsi(tefdb::textValueOf(field));
    }
}

class RecordBrowser : public ProcedureDialog {
public:
    explicit RecordBrowser(const std::string& path)
        : ProcedureDialog(kBrowserDialog, SCHMFORMPROC), title_(tefdb::tablesTitle(path)), database_(path) {}

private:
    void onInit() override {
        setTitle(title_);
        SCHMENUMTBLS(handle(), database_.handle(), SCHMCOMBOTBLPROC, nullptr);
        if (list(kTableCombo).select(0)) showTable();
    }

    void onChange(int id) override {
        if (id == kTableCombo) showTable();
    }

    void onClick(int id) override {
        constexpr DbSkip kDirections[] = {kDbNext, kDbPrevious, kDbFirst, kDbLast};
        if (id < kNext || id > kLast || showRecord(kDirections[id - kNext])) return;
        MessageBeep();
        // A step beyond an end leaves the cursor there, one step away from the record that is shown.
        if (database_.engineError() == kDbNotFound) showRecord(id == kNext ? kDbLast : kDbFirst);
    }

    void showTable() {
        rows_.reset();
        fields_.clear();
        const auto table = static_cast<TdbTableId>(list(kTableCombo).selectedData().value_or(0));
        if (SCHMSETCURRENTTBL(database_.handle(), table, nullptr) != kTdbOk) return;

        std::vector<Field> lines;
        SCHMFIELDDETAILS details;
        for (std::uint16_t number = 0;
             SCHMGETFIELDINFO(database_.handle(), number, &details, details.kSize) == kTdbOk; ++number) {
            const std::string label = formatText("%s (%s)", details.externalName, details.typeName);
            lines.emplace_back(replaceAll(label, "&", "&&"), Edit{kFirstRow + number}.readOnly());
            fields_.push_back(details.field);
        }
        rows_.emplace(DialogTemplate{"", Column{Form{lines}, Stretch{}}}).embed(item(kRowsPanel));
        showRecord(kDbFirst);
    }

    bool showRecord(DbSkip direction) {
        TEFDB* table = database_.handle();
        if (TDBRECORDSKIP(table, table->dwPrimIdx, direction) != kTdbOk) return false;
        const TdbStatus status = TDBRECORDREAD(table);
        const bool wasRead = status == kTdbOk || status == kTdbRecordDeleted;
        for (std::size_t i = 0; i < fields_.size(); ++i)
            rows_->setText(kFirstRow + static_cast<int>(i), wasRead ? plainText(*fields_[i]) : "");
        return wasRead;
    }

    std::string title_;
    tdb::Database database_;
    std::vector<const SCHMFLDINFO*> fields_;
    std::optional<Dialog> rows_;
};

}  // namespace

LRESULT SCHMOPENFILEPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    return ProcedureDialog::dispatch<OpenDatabaseDialog>(dialog, message, wParam, lParam);
}

LRESULT SCHMFORMPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    return ProcedureDialog::dispatch<RecordBrowser>(dialog, message, wParam, lParam);
}

int SCHMCOMBOTBLPROC(HWND window, TEFDB* handle, void*) {
    return tefdb::addTableTo(window, kTableCombo, handle);
}

TdbStatus SCHMFORMVIEW(HWND owner) {
    OpenDatabaseDialog question;
    if (question.run(owner) == IDOK) RecordBrowser(question.path()).run(owner);
    return kTdbOk;
}

}  // namespace tamrel
