/*
 * Feeds the rows of a scale layer view to the table display. open() takes the request from the
 * stream block, opens the view, restores widths and sort, sets the query and starts the read. The
 * read then reports through SSREADSTATUS to onProgress(), which updates the row count and posts
 * messages to the viewer. Calls wrapped in run() go through the background agent, which comes back
 * through SSBKGNDCB to make them. Both callbacks find the object through the table's sourceRecord.
 */
#include "scale_source.h"

#include "base/ini_file.h"
#include "base/site.h"
#include "base/text.h"

namespace tamrel {
namespace velscal {
namespace {

using namespace table_parser;

constexpr char kConsoleTableClass[] = "TGTableWindow:7:WIN";
/// Saved widths that are all this narrow cannot be pixels.
constexpr int kWidestUnusableWidth = 20;

bool keepsTableState() {
    return readIntSetting(Site::consoleSettingsPath(), "Display", "SaveTableState") != 0;
}

ScaleSource* sourceOf(void* record) {
    return record ? static_cast<ScaleSource*>(static_cast<SSTABLE*>(record)->sourceRecord) : nullptr;
}

}  // namespace

// The close may go through the agent, whose callback finds this object through sourceRecord, so
// the pointer is cleared after it. From then on sourceOf() answers null and a late callback does
// nothing.
ScaleSource::~ScaleSource() {
    run([&] { TScal_Close(handle_); });
    table_.sourceRecord = nullptr;
}

// Leaves a pointer to the caller's function in pendingCalls_ and starts the agent, which has to
// make the calls before its run() returns: callers capture locals by reference and read the
// results on the next line. Until the agent has announced its window, or once that window is gone,
// the calls are made directly.
void ScaleSource::run(const std::function<void()>& calls) {
    if (!agent_ || !IsWindow(agentWindow_)) return calls();
    pendingCalls_ = &calls;
    agent_->run();
}

void ScaleSource::onAgentCall(std::uint16_t code, LPARAM value) {
    if (code == kBkgndAnnounce) agentWindow_ = static_cast<HWND>(value);
    // The pointer is cleared before the calls are made, so a repeated kBkgndRun finds nothing to
    // do and the calls may themselves use run().
    if (code == kBkgndRun && pendingCalls_) (*std::exchange(pendingCalls_, nullptr))();
}

ViewerStatus ScaleSource::open() {
    if (!takeViewObject()) return viewer::kCannotOpenFile;
    agent_.emplace(BKGNDREQUEST{.callback = SSBKGNDCB, .record = &table_});
    if (const ViewerStatus status = openView()) return status;
    arrangeColumns();
    if (!applyQuery()) return viewer::kCannotOpenFile;

    SSDISP& display = table_.display;
    display.sourceCallback = TScal_ViewCallback;
    display.sortsByAnyColumn = true;
    display.hasNoTopBarOption = IsWindowOfClass(GetParent(table_.viewer), kConsoleTableClass);
    if (display.hasNoTopBarOption) SetFocus(table_.viewer);
    table_.fileInfo->addViewFlags(kViewOffersFields | kViewOffersQuery);
    table_.sourceHandle = handle_;
    table_.sourceType = SourceType::kScaleLayer;
    run([&] {
        TScal_SetKey(handle_, table_.sort);
        TScal_ReadRows(handle_, SSREADSTATUS, &table_);
    });
    return viewer::kOk;
}

// What the caller asked for is taken out of the engine's copy, so that a reload does not ask for it again.
bool ScaleSource::takeViewObject() {
    auto* object = static_cast<SCALVIEW*>(table_.fileInfo->streamBlock->data);
    std::uint16_t size = 0;
    // The size is read by itself first, since the block may be shorter than a SCALVIEW. Null data
    // leaves 0 and is refused, as a size of 6 is.
    if (object) std::memcpy(&size, table_.fileInfo->streamBlock->data, sizeof size);
    if (size < sizeof(SCALVIEW) || object->tag != SCALVIEW{}.tag) return false;

    const SCALVIEW wanted = std::exchange(*object, {});
    // Values that the request leaves out keep what the table holds, so a reload, which finds a
    // default SCALVIEW here, opens the same view with the same query.
    if (const Atom name = Atom::adopt(wanted.viewName)) table_.viewName = name.text();
    if (wanted.viewNumber != 0) table_.tableNumber = wanted.viewNumber;
    if (wanted.queryPath) table_.queryPath = wanted.queryPath;
    if (wanted.conditions)
        table_.conditions.assign(wanted.conditions, wanted.conditions + wanted.conditionCount);
    return true;
}

ViewerStatus ScaleSource::openView() {
    run([&] { handle_ = TScal_Open(table_.fileInfo->path); });
    const std::optional<std::string> name = handle_ ? chooseView() : std::nullopt;
    if (!name || !IsWindow(table_.parser)) return viewer::kCannotOpenFile;
    int status = 0;
    run([&] { status = TScal_OpenView(handle_, *name); });
    if (status != 0)
        return status == kScaleNoFieldFile ? viewer::kNoFieldDefinitions : viewer::kCannotOpenFile;
    table_.viewName = *name;
    table_.columnCount = handle_->columnCount;
    return viewer::kOk;
}

// A name wins over a number, and a number over the list of views; the user is asked when the file
// does not have exactly one view. A number that no view carries gives nothing instead of a
// question, so view 9 of a one-view file fails to open.
std::optional<std::string> ScaleSource::chooseView() {
    if (!table_.viewName.empty()) return table_.viewName;
    const std::vector<ScaleViewName>& views = handle_->views();
    if (table_.tableNumber != 0) {
        const auto numbered = std::ranges::find(views, table_.tableNumber, &ScaleViewName::number);
        return numbered == views.end() ? std::nullopt : std::optional(numbered->name);
    }
    return views.size() == 1 ? views.front().name : TScal_SelectView(table_.parser, handle_);
}

void ScaleSource::arrangeColumns() {
    SSDISP& display = table_.display;
    display.widths.clear();
    for (int column = 0; column < table_.columnCount; ++column)
        display.widths.push_back(TScal_GetFieldInfo(handle_, column)->width);

    if (keepsTableState()) store_ = StateStore(toUpper(handle_->path()), table_.viewName);
    std::optional<SavedState> state = store_.load(table_);
    if (state) {
        // Widths of 10, 18 and 20 are dropped together; 10 and 21 are both kept.
        if (std::ranges::max(state->widths) <= kWidestUnusableWidth) state->widths.clear();
        state->applyAppearance(table_);
    }
    table_.sort = display.chosenSort.value_or(state ? state->sort : kSortNoColumn);
}

bool ScaleSource::applyQuery() {
    bool isApplied = false;
    run([&] { isApplied = TScal_SetQuery(handle_, table_.queryPath, table_.conditions); });
    return isApplied;
}

void ScaleSource::close() {
    store_.save(table_);
    table_.display.isReading = false;
}

Source::Heading ScaleSource::heading(int column) {
    const ScaleField* field = nullptr;
    run([&] { field = TScal_GetFieldInfo(handle_, column); });
    return field ? Heading{field->label, field->isKey} : Heading{};
}

// The row and the field are used within the same run() that looked them up. When either is
// missing, the cell stays as the caller passed it.
void ScaleSource::fetch(SSCELL& cell) {
    run([&] {
        const ScaleRow* row = TScal_AccessRow(handle_, cell.address.row);
        const ScaleField* field = TScal_GetFieldInfo(handle_, cell.address.column);
        if (!row || !field) return;
        cell.text = TScal_FieldToText(*row, cell.address.column);
        if (isBinary(field->type)) cell.text = binaryText(table_, cell.text);
        cell.colorIndex = row->colorIndex;
        alignByType(cell, field->type == kFieldColorEnumeration ? kFieldEnumeration : field->type);
    });
}

bool ScaleSource::setRowCount(LPARAM count) {
    if (count < 0 || count > INT32_MAX) return false;
    table_.rowCount = static_cast<int>(count);
    return true;
}

bool ScaleSource::showRows(LPARAM count, bool repaints) {
    if (!setRowCount(count)) return false;
    PostMessage(table_.viewer, SSM_ROWSARRIVED, repaints);
    return true;
}

bool ScaleSource::addRows(LPARAM lastRow, bool repaints) {
    // Judged by the old count, before showRows() changes it. With row 24 the last visible, going
    // from 7 rows to 40 fills lines in sight and repaints, while going from 40 to 45 does not. A
    // last row that is already counted is accepted without a message.
    const bool areInSight = table_.rowCount <= table_.display.lastVisibleRow + 1;
    return lastRow < table_.rowCount || showRows(lastRow + 1, repaints && areInSight);
}

bool ScaleSource::endReading(LPARAM count) {
    run([&] { TScal_EndRead(handle_); });
    table_.display.isReading = false;
    waiting_.reset();
    if (!showRows(count, true)) return false;
    // Posted after SSM_ROWSARRIVED, so the display has settled on the final count when the current
    // row, clamped to it, is shown.
    PostMessage(table_.viewer, SSM_SHOWROW, 0, table_.clamped(table_.display.current).row);
    return true;
}

// The host's marks in the first condition have served once the query is applied.
bool ScaleSource::resetView() {
    if (!table_.conditions.empty()) std::ranges::fill(table_.conditions.front().windowWords, 0);
    return applyQuery();
}

// Answers false to refuse a report; a code without a case here is accepted. kFirstRows, kRowsUpTo
// and kLastRow carry the index of a row, so 4 means 5 rows, while kRowCount and kEnded carry a
// count.
bool ScaleSource::onProgress(ReadProgress code, LPARAM value, LPARAM flags) {
    SSDISP& display = table_.display;
    switch (code) {
    case ReadProgress::kStarted:
        // A read in the foreground keeps the old row count and shows a wait cursor until kWaitOver
        // or kEnded.
        if (!(flags & kReadsInBackground)) {
            waiting_.emplace();
            break;
        }
        display.isReading = true;
        return showRows(0, true);
    case ReadProgress::kWaitOver: waiting_.reset(); break;
    case ReadProgress::kEnded: return endReading(value);
    case ReadProgress::kFirstRows: return showRows(value + 1, true);
    case ReadProgress::kRowsUpTo: return addRows(value, flags != 0);
    case ReadProgress::kLastRow: return setRowCount(value + 1);
    case ReadProgress::kRowCount: return showRows(value, flags != 0);
    case ReadProgress::kSortColumn: table_.sort = static_cast<std::uint32_t>(value); break;
    case ReadProgress::kRowsWanted:
        if (value) *fromParam<std::uint32_t>(value) = display.lastVisibleRow + 1;
        break;
    case ReadProgress::kViewReset: return resetView();
    case ReadProgress::kNewQuery:
        table_.queryPath.clear();
        table_.conditions.clear();
        // The conditions are copied but not applied; the next applyQuery(), such as the one in
        // open(), hands them over. Null conditions drop the query.
        if (const auto* query = fromParam<const VWRQUERY>(value); query && query->conditions)
            table_.conditions.assign(query->conditions, query->conditions + query->count);
        break;
    case ReadProgress::kStatus: {
        int status = 0;
        run([&] {
            status = TScal_StatusRequest(handle_, static_cast<std::uint32_t>(value),
                                         static_cast<std::uint32_t>(flags));
        });
        return status != kScaleNoSuchRows;
    }
    case ReadProgress::kCountKnown: display.hidesCount = value == 0; break;
    case ReadProgress::kMayDelete: display.mayDeleteRows = value != 0; break;
    }
    return true;
}

}  // namespace velscal

int SSBKGNDCB(TSCAL*, std::uint16_t code, LPARAM value, LPARAM, void* record) {
    if (velscal::ScaleSource* source = velscal::sourceOf(record)) source->onAgentCall(code, value);
    return 1;
}

int SSREADSTATUS(ScaleTable*, ReadProgress code, LPARAM value, LPARAM flags, void* record) {
    velscal::ScaleSource* source = velscal::sourceOf(record);
    return source && source->onProgress(code, value, flags);
}

const char* const table_parser::kParserName = "VELSCAL7";

std::shared_ptr<table_parser::Source> table_parser::makeSource(SSTABLE& table) {
    return std::make_shared<velscal::ScaleSource>(table);
}

}  // namespace tamrel
