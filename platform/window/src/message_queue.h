// The inside of the message loop.
#pragma once

#include <cstdint>
#include <optional>

#include "window/messages.h"

namespace tamrel::window {

// Queues a key or mouse message together with the keys that are held now.
void postInput(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Says that there may be something new to dispatch.
void wakeMessageLoop();
// Ends the loop's sleep, if it sleeps, so that it looks at its condition again.
void interruptWait();
// Counts the calls in progress during which the widgets of destroyed windows must not be deleted.
void holdRetiredWidgets(bool hold);

bool passes(const MessageFilter& filter, HWND window, UINT message);

// The timer that has been due longest. Taking it starts its next interval.
std::optional<MSG> dueTimer(const MessageFilter& filter, bool take, std::int64_t now);
// The first tick count after `tick` at which a timer falls due.
std::optional<std::int64_t> nextTimerTickAfter(std::int64_t tick);
void killTimers(HWND window);

// The name of a registered message; empty for any other.
std::string registeredName(UINT message);

}  // namespace tamrel::window
