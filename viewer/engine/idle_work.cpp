#include "idle_work.h"

#include <algorithm>
#include <array>

#include "base/clock.h"
#include "base/process.h"
#include "window/window.h"

namespace tamrel {
namespace viewer {
namespace {

std::array<VWRIDLESLOT, 20> slots;

template <class Test>
VWRIDLESLOT* findSlot(Test test) {
    const auto found = std::ranges::find_if(slots, test);
    return found == slots.end() ? nullptr : &*found;
}

VWRIDLESLOT* slotOf(const VWRIDLESLOT& record) {
    return findSlot([&](const VWRIDLESLOT& slot) {
        return slot.active && slot.window == record.window && slot.task == record.task;
    });
}

bool tickIfDue(VWRIDLESLOT& slot, std::uint32_t now) {
    if (now < slot.lastTick) slot.lastTick = 0;  // the count has wrapped
    if (now - slot.lastTick <= slot.interval || !PostMessage(slot.window, VWM_IDLETICK, 0, slot.value))
        return false;
    slot.active = !slot.oneShot;
    slot.lastTick = now;

    const MessageFilter ofWindow{slot.window};
    while (const auto waiting = PeekMessage(PM_REMOVE, ofWindow)) {
        if (waiting->message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(waiting->wParam));
            break;
        }
        DispatchMessage(*waiting);
    }
    return true;
}

}  // namespace

bool queryIdleSlot(VWRIDLESLOT& record) {
    const VWRIDLESLOT* slot = slotOf(record);
    if (slot) record = *slot;
    return slot != nullptr;
}

bool addIdleSlot(const VWRIDLESLOT& record) {
    VWRIDLESLOT* slot = slotOf(record);
    if (!slot) slot = findSlot([](const VWRIDLESLOT& candidate) { return !candidate.active; });
    if (!slot) return false;
    *slot = record;
    slot->size = VWRIDLESLOT{}.size;
    slot->active = true;
    slot->lastTick = static_cast<std::uint32_t>(Clock::ticks());
    return true;
}

bool removeIdleSlot(const VWRIDLESLOT& record) {
    VWRIDLESLOT* slot = slotOf(record);
    if (slot) slot->active = false;
    return slot != nullptr;
}

}  // namespace viewer

int VWRBACKGROUND(const MSG* last) {
    if (!last || std::ranges::none_of(viewer::slots, &VWRIDLESLOT::active) || PeekMessage(PM_NOREMOVE))
        return 0;
    bool ticked = false;
    for (VWRIDLESLOT& slot : viewer::slots)
        if (slot.active && slot.task == currentProcessId() && IsWindow(slot.window))
            ticked |= viewer::tickIfDue(slot, last->time);
    return ticked;
}

}  // namespace tamrel
