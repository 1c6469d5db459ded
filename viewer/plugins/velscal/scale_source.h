#pragma once

#include <functional>
#include <optional>

#include "saved_state.h"
#include "source.h"
#include "tefscal/table_calls.h"
#include "tsbkgnd/agent.h"

namespace tamrel {

/// The background agent's callback, and the scale layer's while it reads. `source` is the ScaleSource.
TAMREL_EXPORT int SSBKGNDCB(TSCAL* view, std::uint16_t code, LPARAM value, LPARAM value2, void* source);
TAMREL_EXPORT int SSREADSTATUS(ScaleTable* table, ReadProgress code, LPARAM value, void* source);

namespace velscal {

/// The data source of VELSCAL7: a view of the scale layer, whose rows are shown as they arrive.
class ScaleSource final : public table_parser::Source {
public:
    explicit ScaleSource(SSTABLE& table) : table_(table) {}
    ~ScaleSource() override;

    ViewerStatus open() override;
    void close() override;
    Heading heading(int column) override;
    void fetch(SSCELL& cell) override;

    void onAgentCall(std::uint16_t code, LPARAM value);
    bool onProgress(ReadProgress code, LPARAM value);

private:
    /// Has the agent make calls of the scale layer, or makes them itself when there is no agent.
    void run(const std::function<void()>& calls);

    bool takeViewObject();
    ViewerStatus openView();
    std::optional<std::string> chooseView();
    void arrangeColumns();
    bool applyQuery();
    void setRowCount(LPARAM count);

    SSTABLE& table_;
    ScaleTable* handle_ = nullptr;
    std::optional<BackgroundAgent> agent_;
    HWND agentWindow_ = 0;
    const std::function<void()>* pendingCalls_ = nullptr;
    table_parser::StateStore store_;
};

}  // namespace velscal
}  // namespace tamrel
