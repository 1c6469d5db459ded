/*
 * Gives the window tests a real window that logs each message before handling it, plus a visible
 * WindowSpec to create it with. Tests read the log through the take functions, each of which
 * empties it, so one stretch of messages can be examined only once.
 */
#pragma once

#include <algorithm>
#include <functional>
#include <vector>

#include "window/window.h"

namespace tamrel {

// A window that notes its messages.
class Recorder : public Window {
public:
    // The log already exists here, so messages sent during creation are in it. Tests that count
    // exactly clear seen first.
    explicit Recorder(const WindowSpec& spec = {}) { create(spec); }

    // The messages with a number in the range; all are then forgotten.
    std::vector<MSG> take(UINT first, UINT last) {
        std::vector<MSG> taken = std::exchange(seen, {});
        std::erase_if(taken, [&](const MSG& each) { return each.message < first || each.message > last; });
        return taken;
    }

    std::vector<UINT> takeNumbers(UINT first, UINT last) {
        std::vector<UINT> numbers;
        for (const MSG& each : take(first, last)) numbers.push_back(each.message);
        return numbers;
    }

    std::vector<WPARAM> takeWords(UINT message) {
        std::vector<WPARAM> words;
        for (const MSG& each : take(message, message)) words.push_back(each.wParam);
        return words;
    }

    std::vector<MSG> seen;
    // Returning nullopt, or leaving this empty, passes the message on to the default handling; a
    // value becomes its result.
    std::function<std::optional<LRESULT>(const MSG&)> answer;

private:
    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        const MSG received{handle(), message, wParam, lParam};
        // Noted before answering, so messages sent from inside the answer come later in the log.
        seen.push_back(received);
        const std::optional<LRESULT> result = answer ? answer(received) : std::nullopt;
        return result ? *result : Window::onMessage(message, wParam, lParam);
    }
};

inline const WindowSpec kShown{.style = WS_VISIBLE, .rect = Rect::at(20, 20, 300, 200)};

}  // namespace tamrel
