/*
 * Keeps the table through which handles and widgets lead to the records of living windows, and
 * takes windows out of it in two steps. A record is enrolled first, which gives it the handle that
 * enrolWidgets then stores for its widgets. Retiring it ends the lookups at once but keeps the
 * record, because calls further up the stack may still use its widgets. The message loop reclaims
 * the retired records later, when no such call is under way.
 */
#include "src/record.h"

#include <unordered_map>

#include "src/application.h"
#include "src/client_view.h"

namespace tamrel {
namespace window {
namespace {

constexpr HWND kFirstHandle = 0x0100;

struct Table {
    std::map<HWND, RecordPtr> byHandle;
    // Holds handles, not records, so a search by widget ends in byHandle too.
    std::unordered_map<const QObject*, HWND> byWidget;
    std::vector<RecordPtr> retired;
    HWND next = kFirstHandle;
};

Table& table() {
    return lasting<Table>();
}

// Qt would delete a living window's widget along with the retired one that holds it.
void rescueLodgers(const QWidget* doomed) {
    for (const auto& [handle, record] : table().byHandle) {
        for (QWidget* above = record->outer ? record->outer->parentWidget() : nullptr; above != nullptr;
             above = above->parentWidget()) {
            // Only the nearest enrolled window above counts. If that one lives, it is rescued
            // itself if need be, and this one stays inside it.
            if (table().byWidget.contains(above)) break;
            if (above != doomed) continue;
            // Passes the flags again because setParent would otherwise reset them.
            record->outer->setParent(nullptr, record->outer->windowFlags());
            break;
        }
    }
}

}  // namespace

QWidget* Record::client() const {
    return view != nullptr ? view->viewport() : face;
}

RecordPtr find(HWND window) {
    const auto found = table().byHandle.find(window);
    return found == table().byHandle.end() ? nullptr : found->second;
}

RecordPtr findByWidget(const QObject* widget) {
    const auto found = table().byWidget.find(widget);
    return found == table().byWidget.end() ? nullptr : find(found->second);
}

std::vector<RecordPtr> allRecords() {
    // A copy, so callers may create or destroy windows while they go through it.
    std::vector<RecordPtr> records;
    for (const auto& [handle, record] : table().byHandle) records.push_back(record);
    return records;
}

bool enrol(const RecordPtr& record) {
    Table& windows = table();
    // A full table must be refused here, or the search below would not end.
    if (windows.byHandle.size() >= kFirstForeignHandle - kFirstHandle) return false;
    // Handles go round, so that a stale one stays stale for as long as possible.
    do {
        // After the last handle below kFirstForeignHandle comes 0x0100 again. If that is still in
        // use, emplace fails and 0x0101 is tried.
        record->handle = windows.next++;
        if (windows.next == kFirstForeignHandle) windows.next = kFirstHandle;
    } while (!windows.byHandle.emplace(record->handle, record).second);
    return true;
}

void enrolWidgets(const Record& record) {
    table().byWidget[record.face] = record.handle;
    table().byWidget[record.outer.data()] = record.handle;
}

// The caller must hold a pointer of its own. A reference to the one in byHandle would dangle after
// the erase and before the push.
void retire(const RecordPtr& record) {
    table().byWidget.erase(record->face);
    table().byWidget.erase(record->outer.data());
    table().byHandle.erase(record->handle);
    table().retired.push_back(record);
}

void reclaimRetired() {
    // Empties the list before going through it, so that a window retired during the destruction
    // lands in a new list for the next time.
    for (RecordPtr& record : std::exchange(table().retired, {})) {
        if (record->outer) rescueLodgers(record->outer);
        record.reset();
    }
}

void releaseHandlers(Record& record) {
    // Compares the records and not just the handle, which may already belong to a newer window.
    // While a call is in progress its handlers must stay, since one of them may be running.
    if (record.callsInProgress > 0 || find(record.handle).get() == &record) return;
    record.filters.clear();
    record.ownedObject.reset();
}

}  // namespace window

QWidget* widgetOf(HWND window) {
    const auto record = window::find(window);
    return record ? record->outer.data() : nullptr;
}

HWND windowOf(const QWidget* widget) {
    // Stops after a widget that is a window, so a popup without a record is not taken for its
    // owner.
    for (; widget != nullptr; widget = widget->isWindow() ? nullptr : widget->parentWidget()) {
        if (const auto record = window::findByWidget(widget)) return record->handle;
    }
    return 0;
}

Control* controlOf(HWND window) {
    const auto record = window::find(window);
    return record ? record->control.get() : nullptr;
}

}  // namespace tamrel
