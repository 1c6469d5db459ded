#include "tsbkgnd/agent.h"

#include "window/window.h"

namespace tamrel {
namespace {

UINT requestMessage() {
    static const UINT message = RegisterWindowMessage(kBkgndMessageName);
    return message;
}

std::uint32_t newToken() {
    static std::uint32_t last = 0;
    return ++last;
}

class AgentWindow : public Window {
public:
    AgentWindow(const BKGNDREQUEST& request, std::uint32_t token) : request_(request), token_(token) {}

private:
    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message != requestMessage()) return Window::onMessage(message, wParam, lParam);
        if (wParam != kBkgndRun || lParam != token_) return 0;
        return request_.callback(nullptr, kBkgndRun, 0, 0, request_.record);
    }

    BKGNDREQUEST request_;
    std::uint32_t token_;
};

}  // namespace

BackgroundAgent::BackgroundAgent(const BKGNDREQUEST& request) : token_(newToken()) {
    if (request.size != BKGNDREQUEST::kSize || !request.callback) return;
    window_ = CreateWindow({.text = "TsBkgnd"});
    if (Window::attach(window_, std::make_unique<AgentWindow>(request, token_)))
        request.callback(nullptr, kBkgndAnnounce, window_, 0, request.record);
}

BackgroundAgent::~BackgroundAgent() {
    DestroyWindow(window_);
}

int BackgroundAgent::run() const {
    return static_cast<int>(SendMessage(window_, requestMessage(), kBkgndRun, token_));
}

}  // namespace tamrel
