// The data source of VELTDB7: one table of a database of the schema layer, just as it is stored.

#include "base/path.h"
#include "row_positions.h"
#include "saved_state.h"
#include "source.h"
#include "tefdb/field_bytes.h"
#include "tefdb/table.h"
#include "viewer/schema_file.h"

namespace tamrel {
namespace veltdb {
namespace {

using namespace table_parser;

/// With the raw stamps, records that are marked deleted are shown too.
constexpr std::uint32_t kOpenFlags = kDbReadOnly | kDbTestLocks | kDbRetryLocked | kDbRawStamps;
// The size of the buffer for converted values. Secrets and binary values do not pass through it.
constexpr std::size_t kLongestCell = 512;
constexpr std::uint32_t kWidestColumn = 255;
// Opens the database, settles the table, its columns and the order of its rows, and from then on
// reads records only as cells are asked for. The fields hold one record at a time, so a cell may
// be read only after hold() has succeeded for its row.
class DatabaseSource final : public Source {
public:
    explicit DatabaseSource(SSTABLE& table) : table_(table), path_(table.fileInfo->path) {}

    ViewerStatus open() override {
        // The file opens, and its name, maybe that of a copy, would tell the user nothing.
        if (!viewer::isSchemaFile(path_)) return viewer::kNothingToDisplay;
        if (!database_.emplace(path_, kOpenFlags)) return viewer::kCannotOpenFile;
        // A reload finds the number of the table chosen before, and so does not ask the user
        // again.
        const bool isFirstLoad = table_.tableNumber == 0;
        if ((isFirstLoad && !chooseTable()) || !selectTable()) return viewer::kCannotOpenFile;

        // The key joins the file's name in capitals to the table's internal name, so two tables of
        // one file are remembered apart. An unattended view keeps the store without a key.
        if (!isUnattended()) store_ = StateStore(toUpper(fileNameOf(path_)), handle()->lpszInternalTblName);
        // This has to follow selectTable(), which replaces the widths with the fields' own and
        // would undo remembered ones.
        const std::optional<SavedState> state = store_.load(table_);
        if (state) state->applyAppearance(table_);
        // A reload leaves the user where he is.
        if (state && isFirstLoad) table_.display.topLeft = state->topLeft;
        chooseOrder(state);

        // The walk is bound to one index, so the order must be final by now.
        positions_.emplace(handle(), table_.orderIndex);
        // Reading the first row here turns an unreadable table into a load error instead of a grid
        // without text.
        if (!hold(0)) return viewer::kCannotReadFile;
        table_.sourceHandle = handle();
        table_.sourceType = SourceType::kFrameworkDatabase;
        return viewer::kOk;
    }

    void close() override {
        database_.reset();  // It may be the very file that the state goes to.
        store_.save(table_);
    }

    // The second value tells whether the column has an index, which is what makes it sortable.
    Heading heading(int column) override { return {columns_[column].name, keyOf(column) != 0}; }

    void fetch(SSCELL& cell) override {
        if (!hold(cell.address.row)) return;
        const SCHMFLDINFO* field = columns_[cell.address.column].field;
        const auto type = static_cast<TdbFieldType>(field->byDataType);
        char text[kLongestCell];
        // Secrets are tested first, because one in a binary field would otherwise be shown by the
        // next branch.
        if (columns_[cell.address.column].isSecret)
            cell.text = tefdb::shownSecret(*field);
        else if (isBinary(type))
            cell.text = binaryText(table_, asText(tefdb::currentBytesOf(*field)));
        else if (TDBCONVERTTOASCII(handle(), field, text, sizeof text) == kTdbOk)
            cell.text = text;
        alignByType(cell, type);
    }

    // The next pass reads its record anew, and with it whatever has been written meanwhile.
    void endPass() override { heldRow_.reset(); }

private:
    struct Column {
        std::string name;
        const SCHMFLDINFO* field;
        bool isSecret;
    };

    TEFDB* handle() const { return database_->handle(); }
    // 0 for a column without an index.
    std::uint32_t keyOf(std::size_t column) const { return columns_[column].field->dwIndex; }
    bool isUnattended() const { return table_.fileInfo->streamBlock->firstValue == kTableUnattended; }

    bool chooseTable() {
        if (!(isUnattended() ? selectFirstFilledTable() : SCHMTABLESELECT(table_.parser, handle())))
            return false;
        // Both ways of choosing leave the chosen table current, and its number is taken from
        // there.
        table_.tableNumber = handle()->dwPrimIdx;
        // The user may close the window while the selection is open, and then there is nothing
        // left to load into.
        return IsWindow(table_.parser);
    }

    bool selectFirstFilledTable() {
        // The numbers are gathered before any table is tried, since trying one makes it the
        // current table.
        std::vector<std::uint32_t> numbers;
        const TdbTableCallback note = [](HWND, TEFDB* table, void* list) {
            static_cast<std::vector<std::uint32_t>*>(list)->push_back(table->dwPrimIdx);
            return 1;
        };
        SCHMENUMTBLS(0, handle(), note, &numbers);
        const auto isFilled = [this](std::uint32_t number) {
            return SCHMSETCURRENTTBL(handle(), number, nullptr) == kTdbOk &&
                   TDBRECORDSKIP(handle(), number, kDbFirst) == kTdbOk;
        };
        // The order of the two tests matters: hasVisibleField() looks at the current table, which
        // isFilled() has just set.
        const auto isForUsers = [&](std::uint32_t number) { return isFilled(number) && hasVisibleField(); };
        // any_of stops at its first hit, which leaves that table current. With 3 empty, 5 filled
        // but all hidden and 8 filled and visible, the first pass ends at 8; without 8, the second
        // ends at 5.
        return std::ranges::any_of(numbers, isForUsers) || std::ranges::any_of(numbers, isFilled);
    }

    bool hasVisibleField() const {
        SCHMFIELDDETAILS details;
        return SCHMGETFIELDINFO(handle(), 0, &details, SCHMFIELDDETAILS::kSize) == kTdbOk;
    }

    bool selectTable() {
        if (SCHMSETCURRENTTBL(handle(), table_.tableNumber, nullptr) != kTdbOk) return false;
        table_.display.widths.clear();
        // A table that hides every field is offered like any other, so it shows them all.
        const bool withHidden = !hasVisibleField();
        SCHMFIELDDETAILS details;
        for (std::uint16_t number = 0;
             SCHMGETFIELDINFOEX(handle(), number, &details, SCHMFIELDDETAILS::kSize, withHidden) == kTdbOk;
             ++number) {
            columns_.push_back(
                {oemToAnsi(details.externalName), details.field, tefdb::isSecretField(details.internalName)});
            table_.display.widths.push_back(std::min(details.field->dwDisplayWidth, kWidestColumn));
        }
        table_.columnCount = static_cast<int>(columns_.size());
        // A count as of the load. hold() lowers it if the index turns out to end sooner.
        table_.rowCount = static_cast<int>(TDBTBLRECORDCOUNT(handle()));
        return table_.hasCells();
    }

    // Rows come in the order of an index, and always ascending.
    void chooseOrder(const std::optional<SavedState>& state) {
        // A heading just clicked comes first, then the order already in use, then the remembered
        // one, and last the table's own index.
        std::uint32_t wanted = state ? state->orderIndex : table_.tableNumber;
        // The click is used up here, so that a later reload does not apply it again.
        if (const auto chosen = std::exchange(table_.display.chosenSort, {})) {
            const std::size_t column = *chosen & ~kSortDescending;
            const bool isKey = column < columns_.size() && keyOf(column) != 0;
            // A column with a key gives its index, no column goes back to the table's own order,
            // and a column without a key changes nothing.
            wanted = isKey ? keyOf(column) : column == kSortNoColumn ? table_.tableNumber : table_.orderIndex;
        } else if (table_.orderIndex != 0) {
            wanted = table_.orderIndex;
        }
        // A remembered index may belong to no column of this table, and then the table's own takes
        // its place.
        table_.orderIndex = columnOfKey(wanted) == kSortNoColumn ? table_.tableNumber : wanted;
        table_.sort = columnOfKey(table_.orderIndex);
    }

    std::uint32_t columnOfKey(std::uint32_t index) const {
        // Index 0 has to be ruled out, or it would match the first column without a key.
        for (std::uint32_t column = 0; index != 0 && column < columns_.size(); ++column)
            if (keyOf(column) == index) return column;
        return kSortNoColumn;
    }

    // Reads a row's record into the fields. A table that has shrunk ends at the last row that can be reached.
    bool hold(int row) {
        if (heldRow_ == row) return true;
        // Cleared before the read, so that after a failure no row passes for the one in the
        // fields.
        heldRow_.reset();
        const std::optional<std::int32_t> position = positions_->positionOf(row);
        // The walk has reached the end of the index, so the rows passed so far are all there are:
        // of 100 counted at the load, 90 remain if ten have gone.
        if (!position) table_.rowCount = positions_->knownRows();
        if (!position || TDBRECORDSET(handle(), *position) != kTdbOk) return false;
        const TdbStatus status = TDBRECORDREAD(handle());
        // The raw stamps let deleted records be shown, so that status counts as a success here.
        if (status == kTdbOk || status == kTdbRecordDeleted) heldRow_ = row;
        return heldRow_.has_value();
    }

    SSTABLE& table_;
    std::string path_;
    std::optional<tdb::Database> database_;
    std::vector<Column> columns_;
    std::optional<RowPositions> positions_;
    // The row whose record is in the fields, or nothing when they must be read again.
    std::optional<int> heldRow_;
    StateStore store_;
};

}  // namespace
}  // namespace veltdb

const char* const table_parser::kParserName = "VELTDB7";

std::shared_ptr<table_parser::Source> table_parser::makeSource(SSTABLE& table) {
    return std::make_shared<veltdb::DatabaseSource>(table);
}

}  // namespace tamrel
