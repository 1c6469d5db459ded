/*
 * Presents the workstations of an inventory database as rows of a table, with the catalog's fields
 * as columns. A source is opened first; scan() then walks the records and hands out their
 * addresses, load() makes one of them current, and text(), sortKey() and matches() answer for that
 * record. The parts of a record are read when a field first asks for them. The functions at the
 * end find the whole record behind a row of the table window.
 */
#include "base/format.h"
#include "base/scope_exit.h"
#include "catalog.h"
#include "invdb/store.h"
#include "tablewnd/table_window.h"
#include "tautil/text.h"
#include "tconapi/console.h"

namespace tamrel::dtinv {
namespace {

// One entry for each catalog field, in the catalog's order, because the source uses the same
// number as an index into both. Names get underscores for spaces: "Disk Size" would become
// "Disk_Size", with the label unchanged.
std::vector<ScaleField> describeCatalog() {
    std::vector<ScaleField> fields;
    for (const Field& field : catalog()) {
        const char* const category = kCategoryNames[field.category];
        fields.push_back({.name = replaceAll(field.name, " ", "_"),
                          .label = field.name,
                          .category = replaceAll(category, " ", "_"),
                          .categoryLabel = category,
                          .type = field.kind == Field::kNumber ? kFieldInteger : kFieldVarChar,
                          .isHidden = !field.isOffered(),
                          .operators = field.operators(),
                          .values = field.choices,
                          .example = field.example});
    }
    return fields;
}

class WorkstationSource final : public RowSource {
public:
    explicit WorkstationSource(std::string path) : path_(std::move(path)) {}

    Status open() override {
        return database_.open(session_, path_, invdb::kSharedOpenFlags, invdb::kInventoryFile) ? Status()
                                                                                               : failure();
    }
    void close() override { database_.close(); }

    const std::vector<ScaleField>& fields() const override { return fields_; }

    // True means that the limit was reached and more rows may follow, false that the table has run
    // out. With 200 rows and a limit of 100, two calls visit 100 rows each and return true, and a
    // third visits none and returns false.
    Result<bool> scan(bool fromStart, std::size_t most,
                      const std::function<void(RecordAddress)>& visit) override {
        const ReadLock lock(database_);
        auto& rows = store_.workstations;
        for (std::size_t visited = 0; visited < most; ++visited) {
            // first() is used just once, at the start of a scan from the start. Otherwise next()
            // goes on from where the last call stopped.
            if (!(visited == 0 && fromStart ? rows.first() : rows.next()))
                return rows.ranOut() ? Result<bool>(false) : failure();
            // The shortcut in load() holds only while visit runs. This ends it after each row,
            // also when visit throws.
            const ScopeExit forget([this] { justScanned_ = kDbNoRecord; });
            visit(justScanned_ = database_.current());
        }
        return true;
    }

    Status load(RecordAddress record) override {
        // Both are reset together. If the parts still counted as loaded, the fields would read as
        // empty for the new record.
        items_.clear();
        loadedParts_ = 0;
        return record == justScanned_ || store_.workstations.readAt(record) ? Status() : failure();
    }

    std::string text(std::size_t field) override { return catalog()[field].textIn(itemsFor(field)); }
    std::string sortKey(std::size_t field) override { return catalog()[field].sortKeyIn(itemsFor(field)); }
    bool matches(std::size_t field, const QUERYCOND& condition) override {
        return catalog()[field].meets(condition, itemsFor(field));
    }

    std::optional<ItemList> itemsAt(RecordAddress record) { return store_.itemsAt(record); }

private:
    /// Only the rows that the fields ask for are read. Those of a damaged one show empty.
    const ItemList& itemsFor(std::size_t field) {
        const std::uint16_t wanted = invdb::kMainPart | invdb::partOfTag(catalog()[field].tag);
        (void)store_.readParts(wanted & ~loadedParts_, items_);
        // Set whether or not the read succeeded, so a damaged part is not tried again for each of
        // its fields.
        loadedParts_ |= wanted;
        return items_;
    }

    Status failure() const {
        return {Error::kReadFault, formatText("%s: %s", path_, TaUtil_FormatDbError(database_.status()))};
    }

    std::string path_;
    const std::vector<ScaleField> fields_ = describeCatalog();
    DbSession session_;
    Database database_;
    // Built on database_, which therefore has to be declared before it.
    invdb::Store store_{database_};
    RecordAddress justScanned_ = kDbNoRecord;  ///< Its row has been read already.
    ItemList items_;
    std::uint16_t loadedParts_ = 0;
};

TableWindow tableOf(HWND window) {
    return TableWindow(static_cast<HWND>(GetProp(window, kTableWindowProperty)));
}

}  // namespace
}  // namespace tamrel::dtinv

namespace tamrel {

std::unique_ptr<RowSource> DtInv_RowSource(const std::string& database) {
    return std::make_unique<dtinv::WorkstationSource>(database);
}

std::optional<ItemList> DtInv_GetRecord(HWND window, std::size_t row) {
    const TSCAL* const view = dtinv::tableOf(window).view();
    const std::optional<RecordAddress> record = TScal_GetRowRecord(view, row);
    if (!record) return std::nullopt;
    // Opens the database a second time instead of using the view's source, whose scan may still be
    // under way.
    const auto source = std::make_unique<dtinv::WorkstationSource>(view->databasePath());
    // A database that cannot be opened gives the same empty result as a record that is gone.
    return source->open().ok() ? source->itemsAt(*record) : std::nullopt;
}

std::optional<ItemList> DtInv_GetCurrentRecord(HWND window) {
    // A record shown in a detail dialog goes before the table's current row, and is returned as a
    // copy.
    if (const auto* shown = fromParam<const ItemList>(GetProp(TCon_GetMainWindow(), kDetailBlobProperty)))
        return *shown;
    const std::optional<std::size_t> row = dtinv::tableOf(window).currentRow();
    return row ? DtInv_GetRecord(window, *row) : std::nullopt;
}

}  // namespace tamrel
