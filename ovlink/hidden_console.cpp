#include "hidden_console.h"

#include "velnet/network.h"
#include "window/message_box.h"

namespace tamrel::ovlink {
namespace {

constexpr const char* kInventoryModule = "TINV.TNL";
constexpr const char* kNotInInventory = "Specified device was not found in Inventory";

}  // namespace

Status HiddenConsole::connect() {
    RegisterClass({.name = kClassName});
    if (!create({.className = kClassName, .text = "Brontel"})) return Error::kGeneralFailure;
    (void)Net_Init();  // An inventory can be read without a network.
    TCon_RegisterConsole(handle());
    TAMREL_ASSIGN(inventory_, TCon_LoadModule(kInventoryModule));
    if (!TCon_SendModuleCommand(inventory_, TNL_CMD_OPENDEFAULT, completionMessage_) ||
        !PumpMessagesUntil([this] { return isInventoryOpen_; }))
        return {Error::kGeneralFailure, "The site's LAN inventory could not be opened."};
    return {};
}

void HiddenConsole::showWorkstation(const std::string& key) {
    if (!TCon_SendModuleCommand(inventory_, TNL_CMD_SHOWITEM, 0, toParam(key.c_str())))
        MessageBox(handle(), kNotInInventory, kCaption);
}

LRESULT HiddenConsole::onMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    // Any program can post this message, so its parameters are never looked at.
    if (message == completionMessage_) isInventoryOpen_ = true;
    return Window::onMessage(message, wParam, lParam);
}

void HiddenConsole::onDestroy() {
    TCon_CloseConsole();
    TCon_UnregisterConsole();
    (void)Net_Done();
    PostQuitMessage();
}

}  // namespace tamrel::ovlink
