/*
 * Turns the records of a row source into numbered rows of text, filtered and optionally sorted.
 * Opening settles the columns and resolves the filter's fields. Reading then goes in slices: each
 * scanned record is tested and kept either as a row or, under a sort order, with its key until the
 * scan ends and the keys are sorted. Only record addresses are held for all rows; cell text is
 * fetched by pages on demand. A new filter or sort order throws the rows away and the scan must be
 * run again, whereas new columns discard only the pages.
 */
#include "tefscal/view.h"

#include <algorithm>

#include "base/format.h"
#include "base/ini_file.h"
#include "base/path.h"
#include "base/text.h"
#include "tafilter/filter.h"

namespace tamrel {
namespace {

// Row 130 is entry 2 of page 2, since 130 = 2 * 64 + 2. With 32 pages the cache holds the text of
// at most 2048 rows.
constexpr std::size_t kRowsPerPage = 64;
constexpr std::size_t kMostPages = 32;
/// Few enough that writers on other workstations do not notice the read lock.
constexpr std::size_t kRecordsPerLock = 2000;

// Underscores count as spaces, so NET_WT and "net wt" are the same name.
bool isSameName(std::string_view a, std::string_view b) {
    return equalIgnoringCase(replaceAll(a, "_", " "), replaceAll(b, "_", " "));
}

}  // namespace

/// Has the source open for a scope. While the view reads it stays open, since it holds the scan's place.
class TSCAL::SourceUse {
public:
    // If the source is already open, the status stays at its default, which is success, and the
    // flag stays set. Uses can therefore be made while a scan is under way.
    explicit SourceUse(TSCAL& view) : view_(view) {
        if (!view_.isSourceOpen_) status_ = view_.source_->open();
        view_.isSourceOpen_ = status_.ok();
    }
    SourceUse(const SourceUse&) = delete;
    // The phase is looked at when the scope ends, not when it began: a slice that completes the
    // scan closes the source here. Clearing the flag in the same step keeps a second close from
    // happening.
    ~SourceUse() {
        if (view_.phase_ != Phase::kReading && std::exchange(view_.isSourceOpen_, false))
            view_.source_->close();
    }

    const Status& status() const { return status_; }

private:
    TSCAL& view_;
    Status status_;
};

// Only the value is converted to the OEM character set; field and category are stored as given.
// Texts too long for their arrays are cut.
QUERYCOND makeCondition(const FieldName& field, QueryOperator operation, std::string_view value) {
    QUERYCOND condition{.connector = kQueryAnd, .operation = operation, .number = -1};
    storeTextCut(condition.field, field.field);
    storeTextCut(condition.category, field.category);
    storeTextCut(condition.value, ansiToOem(value));
    return condition;
}

TSCAL::TSCAL(ViewDescription description, std::string databasePath, std::unique_ptr<RowSource> source)
    : description_(std::move(description)),
      databasePath_(std::move(databasePath)),
      source_(std::move(source)) {}

// The field file decides the columns, and the default columns step in if it is missing or empty.
// The table name must be settled before the source is made, since the source is built from it.
Result<std::unique_ptr<TSCAL>> TSCAL::open(ViewDescription description) {
    std::vector<FieldName> names = loadFieldFile(description.fieldFile).valueOr({});
    if (names.empty()) names = description.defaultColumns;
    if (description.table.empty() && !description.defaultColumns.empty())
        description.table = description.defaultColumns.front().category;
    if (description.table.empty() && !names.empty()) description.table = names.front().category;

    std::string path = TScal_ResolveTableView(description.database).value_or(description.database);
    auto source =
        description.makeSource ? description.makeSource(path) : schemaTableSource(path, description.table);
    std::unique_ptr<TSCAL> view(new TSCAL(std::move(description), std::move(path), std::move(source)));
    // A trial opening, so that an unusable database is reported here and not at the first read. It
    // bypasses isSourceOpen_ and so has to be paired with its own close.
    TAMREL_TRY(view->source_->open());
    view->source_->close();
    view->chooseColumns(names);
    // The filter is passed by value, so setFilter can move it back into the description. An
    // unknown field in it makes the whole opening fail.
    TAMREL_TRY(view->setFilter(view->description_.filter));
    return view;
}

// The first match wins, and an empty category matches any. Names are tried on all fields before
// labels, so a field's name beats an equal label on an earlier field. A hidden field can be found
// by its name only.
std::optional<std::size_t> TSCAL::findField(const FieldName& wanted) const {
    for (const auto naming : {&ScaleField::name, &ScaleField::label}) {
        const auto found = std::ranges::find_if(fields(), [&](const ScaleField& field) {
            return isSameName(field.*naming, wanted.field) &&
                   !(field.isHidden && naming == &ScaleField::label) &&
                   (wanted.category.empty() || isSameName(field.category, wanted.category) ||
                    isSameName(field.categoryLabel, wanted.category));
        });
        if (found != fields().end()) return found - fields().begin();
    }
    return std::nullopt;
}

// Unknown names are dropped, and a list is used as soon as one of its names is known; otherwise
// come the default columns, then all fields not hidden. It appends to columns_, so it expects that
// to be empty.
void TSCAL::chooseColumns(const std::vector<FieldName>& names) {
    for (const std::vector<FieldName>& candidates : {names, description_.defaultColumns}) {
        for (const FieldName& name : candidates)
            if (const std::optional<std::size_t> field = findField(name)) columns_.push_back(*field);
        if (!columns_.empty()) return;
    }
    for (std::size_t field = 0; field < fields().size(); ++field)
        if (!fields()[field].isHidden) columns_.push_back(field);
}

// Takes indices into fields(). The rows stay, for only their text has changed. The new columns are
// in force even if saving them fails.
Status TSCAL::setColumns(std::vector<std::size_t> columns) {
    columns_ = std::move(columns);
    pages_.clear();
    if (description_.fieldFile.empty()) return {};
    std::vector<FieldName> names;
    for (const std::size_t field : columns_)
        names.push_back({fields()[field].name, fields()[field].category});
    return saveFieldFile(description_.fieldFile, names);
}

void TSCAL::restart() {
    if (std::exchange(isSourceOpen_, false)) source_->close();
    phase_ = Phase::kFresh;
    rows_.clear();
    unsorted_.clear();
    pages_.clear();
}

// Sort keys are collected during the scan, so a new order needs a new scan. The order has to be
// set before that begins.
void TSCAL::setSortOrder(std::optional<SortOrder> order) {
    order_ = order;
    restart();
}

// All fields are looked up before anything is changed, so a refused filter leaves the old one and
// its rows in place. Entry i of conditionFields_ belongs to condition i, which consider relies on.
Status TSCAL::setFilter(Filter filter) {
    std::vector<std::size_t> conditionFields;
    for (const QUERYCOND& condition : filter.conditions) {
        const FieldName name{std::string(fieldText(condition.field)),
                             std::string(fieldText(condition.category))};
        const std::optional<std::size_t> field = findField(name);
        if (!field)
            return {
                Error::kInvalidArgument,
                formatText("The filter names the field \"%s\", which this table does not have.", name.field)};
        conditionFields.push_back(*field);
    }
    conditionFields_ = std::move(conditionFields);
    description_.filter = std::move(filter);
    restart();
    return {};
}

// A source that fails to open or to scan also ends the reading: the rows found so far remain, and
// the error is returned once. Without that, the phase would stay unfinished after a failure.
Status TSCAL::readMore(std::size_t records) {
    if (!isReading()) return {};
    const SourceUse use(*this);
    Result<bool> hasMore = false;
    if (use.status().ok()) {
        const bool fromStart = std::exchange(phase_, Phase::kReading) == Phase::kFresh;
        // With 130 rows, page 2 holds just rows 128 and 129 and would hide later arrivals if it
        // stayed cached. Full pages remain valid.
        pages_.erase(rows_.size() / kRowsPerPage);  // It is about to grow.
        hasMore = source_->scan(fromStart, records, [this](RecordAddress record) { consider(record); });
    }
    if (!hasMore.valueOr(false)) finishReading();
    return use.status().ok() ? hasMore.status() : use.status();
}

Status TSCAL::readAll() {
    while (isReading()) TAMREL_TRY(readMore(kRecordsPerLock));
    return {};
}

void TSCAL::consider(RecordAddress record) {
    const QueryConditions& conditions = description_.filter.conditions;
    // Without order or filter the address is enough and the record is not loaded, which keeps a
    // plain scan cheap. A record that is needed but cannot be loaded is left out.
    if ((order_ || !conditions.empty()) && !source_->load(record).ok()) return;
    const auto holds = [&](std::size_t number) {
        return source_->matches(conditionFields_[number], conditions[number]);
    };
    if (!conditions.empty() && !evaluateFilter(conditions, holds)) return;
    if (order_)
        unsorted_.push_back({source_->sortKey(order_->field), record});
    else
        rows_.push_back(record);
}

void TSCAL::finishReading() {
    phase_ = Phase::kComplete;
    // Equal keys keep the order of the scan in both directions, because descending swaps the
    // operands and does not reverse the result: keys 2, 1, 2 give the first, third and second
    // record. order_ is set whenever there is something to compare.
    std::ranges::stable_sort(unsorted_, [this](const KeyedRecord& a, const KeyedRecord& b) {
        return order_->descending ? b.key < a.key : a.key < b.key;
    });
    for (const KeyedRecord& keyed : std::exchange(unsorted_, {})) rows_.push_back(keyed.record);
}

std::optional<RecordAddress> TSCAL::recordOf(std::size_t row) const {
    return row < rows_.size() ? std::optional(rows_[row]) : std::nullopt;
}

std::optional<std::size_t> TSCAL::rowOf(RecordAddress record) const {
    const auto found = std::ranges::find(rows_, record);
    return found == rows_.end() ? std::nullopt : std::optional<std::size_t>(found - rows_.begin());
}

// Refused while reading. Every later row moves up by one, so the cached pages no longer fit.
bool TSCAL::dropRow(std::size_t row) {
    if (isReading() || row >= rowCount()) return false;
    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(row));
    pages_.clear();
    return true;
}

// The reference lasts only as long as its page, which another call can discard when the cache is
// full.
const ScaleRow& TSCAL::row(std::size_t row) {
    assert(row < rowCount());
    const std::size_t page = row / kRowsPerPage;
    if (!pages_.contains(page)) {
        if (pages_.size() >= kMostPages) pages_.clear();
        pages_[page] = fetchPage(page);
    }
    return pages_[page][row % kRowsPerPage];
}

std::vector<ScaleRow> TSCAL::fetchPage(std::size_t page) {
    const SourceUse use(*this);
    std::vector<ScaleRow> rows;
    for (std::size_t row = page * kRowsPerPage; row < rowCount() && rows.size() < kRowsPerPage; ++row) {
        // A record that cannot be loaded still takes its place with empty cells; otherwise the
        // rows behind it would shift within the page.
        ScaleRow& fetched = rows.emplace_back(ScaleRow{std::vector<std::string>(columns_.size())});
        if (!use.status().ok() || !source_->load(rows_[row]).ok()) continue;
        std::ranges::transform(columns_, fetched.cells.begin(),
                               [this](std::size_t field) { return source_->text(field); });
        fetched.colorIndex = source_->colorIndex();
    }
    return rows;
}

// Reads past the page cache straight from the source, so the field need not be among the chosen
// columns.
Result<std::string> TSCAL::text(std::size_t row, const FieldName& name) {
    const std::optional<std::size_t> field = findField(name);
    if (!field || row >= rowCount()) return Status::about(name.field, Error::kInvalidArgument);
    const SourceUse use(*this);
    TAMREL_TRY(use.status());
    TAMREL_TRY(source_->load(rows_[row]));
    return source_->text(*field);
}

// Gives nothing for a path that is not a TBV file or that names no database. A relative database
// is taken from the directory of the TBV file: T.DB in C:\V\A.TBV becomes C:\V\T.DB.
std::optional<std::string> TScal_ResolveTableView(std::string_view path) {
    if (!equalIgnoringCase(extensionOf(path), "TBV")) return std::nullopt;
    const std::string database = readSetting(path, "TableView", "Database");
    if (database.empty()) return std::nullopt;
    return isFullPath(database) ? database : normalizePath(joinPath(directoryOf(path), database));
}

}  // namespace tamrel
