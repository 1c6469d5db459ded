#include "tefscal/table_calls.h"

#include "base/path.h"
#include "base/text.h"
#include "dbengine/types.h"
#include "schema_source.h"
#include "tefdb/table.h"
#include "viewer/report.h"
#include "viewer/table_records.h"

namespace tamrel {
namespace {

constexpr int kReadTimer = 1;
/// A few milliseconds' work, so that the window stays alive.
constexpr std::uint32_t kRecordsPerBatch = 2000;
constexpr char kTableEnd = ':';
constexpr std::string_view kFieldSeparator = "|";

// A table that hides every field makes no view.
int noteView(HWND, TEFDB* handle, void* views) {
    SCHMFIELDDETAILS firstField;
    if (SCHMSETCURRENTTBL(handle, handle->dwPrimIdx, nullptr) == kTdbOk &&
        SCHMGETFIELDINFO(handle, 0, &firstField, SCHMFIELDDETAILS::kSize) == kTdbOk)
        static_cast<std::vector<ScaleViewName>*>(views)->push_back(
            {handle->dwPrimIdx, handle->lpszInternalTblName, oemToAnsi(handle->lpszExternalTblName)});
    return 1;
}

}  // namespace

ScaleTable::ScaleTable(std::string path, std::vector<ScaleViewName> views)
    : path_(std::move(path)), views_(std::move(views)), sort_(kSortNoColumn) {}

int ScaleTable::openView(std::string_view name) {
    ViewDescription description{.database = path_};
    if (equalIgnoringCase(extensionOf(name), "FLD")) {
        description.defaultColumns = loadFieldFile(name).valueOr({});
        if (description.defaultColumns.empty()) return kScaleNoFieldFile;
        description.table = description.defaultColumns.front().category;
    } else {
        const std::size_t tableEnd = std::min(name.find(kTableEnd), name.size());
        description.table = name.substr(0, tableEnd);
        for (std::string& field :
             splitWords(name.substr(std::min(tableEnd + 1, name.size())), kFieldSeparator))
            description.defaultColumns.push_back({std::move(field)});
    }
    description.makeSource = [table = description.table](const std::string& database) {
        return rawSchemaTableSource(database, table);
    };
    Result<std::unique_ptr<TSCAL>> opened = TSCAL::open(std::move(description));
    if (!opened) return kScaleFailed;

    stopReading();
    view_ = std::move(*opened);
    viewName_ = name;
    fieldList = viewName_.c_str();
    columnCount = static_cast<std::uint16_t>(view_->columns().size());
    return 0;
}

void ScaleTable::setSort(std::uint32_t sort) {
    const std::uint32_t column = sort & ~kSortDescending;
    sort_ = column < columnCount ? sort : kSortNoColumn;
    if (column < columnCount)
        view_->setSortOrder(SortOrder{view_->columns()[column], (sort & kSortDescending) != 0});
    else
        view_->setSortOrder(std::nullopt);
}

bool ScaleTable::tell(ReadProgress code, LPARAM value, LPARAM flags) {
    return !callback_ || callback_(this, code, value, flags, context_) != 0;
}

void ScaleTable::startReading(ReadCallback callback, void* context) {
    callback_ = callback;
    context_ = context;
    view_->restart();
    tell(ReadProgress::kSortColumn, sort_);
    tell(ReadProgress::kCountKnown, !view_->sortOrder());
    tell(ReadProgress::kMayDelete, 0);
    if (!tell(ReadProgress::kStarted, 0, kReadsInBackground)) return;
    if (!ticker_.handle()) ticker_.create({});
    SetTimer(ticker_.handle(), kReadTimer, {});
}

void ScaleTable::stopReading() {
    KillTimer(ticker_.handle(), kReadTimer);
}

void ScaleTable::readBatch() {
    // The rows that fill the window come first, and alone.
    std::uint32_t records = kRecordsPerBatch;
    const bool takesEveryRecord = !view_->sortOrder() && view_->description().filter.conditions.empty();
    const bool areFirst = view_->rowCount() == 0;
    if (takesEveryRecord && areFirst) tell(ReadProgress::kRowsWanted, toParam(&records));

    const Status status = view_->readMore(records);
    const auto rows = static_cast<LPARAM>(view_->rowCount());
    const ReadProgress news = areFirst ? ReadProgress::kFirstRows : ReadProgress::kRowsUpTo;
    if (view_->isReading() && (rows == 0 || tell(news, rows - 1, 1))) return;

    stopReading();
    tell(ReadProgress::kCountKnown, 1);
    tell(ReadProgress::kMayDelete, 1);
    tell(ReadProgress::kEnded, rows);
    if (!status.ok()) Util_ReportError(0, kReportError, status.message());
}

LRESULT ScaleTable::answer(std::uint16_t request, std::uint32_t value) {
    switch (static_cast<SourceRequest>(request)) {
    case SourceRequest::kSort:
        if (view_->isReading()) return kSourceBusy;
        setSort(value);
        startReading(callback_, context_);
        return 0;
    case SourceRequest::kRefresh:
        if (!tell(ReadProgress::kViewReset)) return kScaleFailed;
        startReading(callback_, context_);
        return 0;
    case SourceRequest::kDeleteRow: return view_->dropRow(value) ? 0 : kSourceCannotDelete;
    case SourceRequest::kHostRequest: return view_->recordOf(value).value_or(-1);
    case SourceRequest::kBeforeReload: stopReading(); return 0;
    }
    return kScaleFailed;
}

ScaleTable* TScal_Open(std::string_view path) {
    const tdb::Database database(TScal_ResolveTableView(path).value_or(std::string(path)), kDbReadOnly);
    std::vector<ScaleViewName> views;
    if (!database || SCHMENUMTBLS(0, database.handle(), noteView, &views) != kTdbOk) return nullptr;
    return views.empty() ? nullptr : new ScaleTable(std::string(path), std::move(views));
}

void TScal_Close(ScaleTable* table) {
    delete table;
}

int TScal_OpenView(ScaleTable* table, std::string_view name) {
    return table->openView(name);
}

std::string TScal_ViewName(const TSCAL& view, const std::vector<std::size_t>& columns) {
    std::vector<std::string> names;
    for (const std::size_t field : columns) names.push_back(view.fields()[field].name);
    return view.description().table + kTableEnd + join(names, kFieldSeparator);
}

bool TScal_SetQuery(ScaleTable* table, std::string_view path, const QueryConditions& conditions) {
    return table->view()->setFilter({std::string(path), conditions}).ok();
}

void TScal_SetKey(ScaleTable* table, std::uint32_t sort) {
    table->setSort(sort);
}

void TScal_ReadRows(ScaleTable* table, ReadCallback callback, void* context) {
    table->startReading(callback, context);
}

void TScal_EndRead(ScaleTable* table) {
    table->stopReading();
}

int TScal_StatusRequest(const ScaleTable* table, std::uint32_t firstRow, std::uint32_t rows) {
    const bool areThere = std::size_t{firstRow} + rows <= TScal_GetRowCount(table);
    return areThere || table->view()->isReading() ? 0 : kScaleNoSuchRows;
}

std::size_t TScal_GetRowCount(const ScaleTable* table) {
    return table->view()->rowCount();
}

const ScaleField* TScal_GetFieldInfo(const ScaleTable* table, std::size_t column) {
    return column < table->columnCount ? &table->view()->column(column) : nullptr;
}

const ScaleRow* TScal_AccessRow(ScaleTable* table, std::size_t row) {
    return row < TScal_GetRowCount(table) ? &table->view()->row(row) : nullptr;
}

std::string TScal_FieldToText(const ScaleRow& row, std::size_t column) {
    return column < row.cells.size() ? row.cells[column] : "";
}

LRESULT TScal_ViewCallback(void* table, std::uint32_t value, std::uint16_t request) {
    return table ? static_cast<ScaleTable*>(table)->answer(request, value) : kScaleFailed;
}

}  // namespace tamrel
