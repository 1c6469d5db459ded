#pragma once

#include <string>

#include "tconapi/console.h"
#include "window/window.h"

namespace tamrel::ovlink {

constexpr const char* kCaption = "Tamrel Administrator";

/// The window that plays the console for the inventory module. Its end ends the message loop.
class HiddenConsole : public Window {
public:
    static constexpr const char* kClassName = "TANHPOpenViewModule";

    ~HiddenConsole() override { destroy(); }

    /// Loads the module, and waits until that has opened the site's inventory.
    Status connect();
    /// Shows the details of a workstation, or says that it is unknown.
    void showWorkstation(const std::string& key);

private:
    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void onDestroy() override;

    const UINT completionMessage_ = RegisterWindowMessage("OvTan:Complete");
    ModuleHandle inventory_ = 0;
    bool isInventoryOpen_ = false;
};

}  // namespace tamrel::ovlink
