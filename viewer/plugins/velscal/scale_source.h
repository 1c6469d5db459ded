#pragma once

#include <functional>
#include <optional>

#include "saved_state.h"
#include "source.h"
#include "tefscal/table_calls.h"
#include "tsbkgnd/agent.h"
#include "window/input.h"

namespace tamrel {

/// The background agent's callback, and the scale layer's while it reads. `record` is the SSTABLE.
TAMREL_EXPORT int SSBKGNDCB(TSCAL* view, std::uint16_t code, LPARAM value, LPARAM value2, void* record);
TAMREL_EXPORT int SSREADSTATUS(ScaleTable* table, ReadProgress code, LPARAM value, LPARAM flags,
                               void* record);

namespace velscal {

/// The data source of VELSCAL7: a view of the scale layer, whose rows are shown as they arrive.
class ScaleSource final : public table_parser::Source {
public:
    explicit ScaleSource(SSTABLE& table) : table_(table) { table_.sourceRecord = this; }
    ~ScaleSource() override;

    ViewerStatus open() override;
    void close() override;
    Heading heading(int column) override;
    void fetch(SSCELL& cell) override;

    void onAgentCall(std::uint16_t code, LPARAM value);
    bool onProgress(ReadProgress code, LPARAM value, LPARAM flags);

private:
    /// Has the agent make calls of the scale layer, or makes them itself when there is no agent.
    void run(const std::function<void()>& calls);

    bool takeViewObject();
    ViewerStatus openView();
    std::optional<std::string> chooseView();
    void arrangeColumns();
    bool applyQuery();
    /// False for a number that no table can have.
    bool setRowCount(LPARAM count);
    bool showRows(LPARAM count, bool repaints);
    bool addRows(LPARAM lastRow, bool repaints);
    bool endReading(LPARAM count);
    bool resetView();

    SSTABLE& table_;
    ScaleTable* handle_ = nullptr;
    std::optional<BackgroundAgent> agent_;
    HWND agentWindow_ = 0;
    const std::function<void()>* pendingCalls_ = nullptr;
    std::optional<WaitCursor> waiting_;
    table_parser::StateStore store_;
};

}  // namespace velscal
}  // namespace tamrel
