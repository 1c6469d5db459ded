// The windows of the workstation's other programs.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "src/record.h"

namespace tamrel::window {

struct Announcement {
    HWND window = 0;  // the handle in the program that has it
    std::string className;
    std::string title;
};

// Other programs see the top-level windows that are no dialogs.
inline bool isAnnounced(const Record& record) {
    return record.placement == Placement::TopLevel && !record.control;
}
// Publishes this program's announced windows as they are now.
void announceWindows();

inline bool isForeign(HWND window) {
    return window >= kFirstForeignHandle && window != HWND_BROADCAST;
}
HWND findForeign(const std::function<bool(const Announcement&)>& matches);
// Nothing unless the handle stands for a living window of another program.
std::optional<Announcement> describeForeign(HWND window);

// With an atom's text, the receiver gets an atom of it as the word parameter.
bool postToPeer(const MSG& message, std::string_view atomText = {});
void broadcastToPeers(const MSG& message);

}  // namespace tamrel::window
