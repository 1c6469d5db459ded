#include <memory>

#include "base/path.h"
#include "installation.h"
#include "rinstall/rinstall.h"
#include "velkrnl/path.h"

namespace tamrel {
namespace {

/// A library stays loaded here, so each site's first hook makes the fresh start that loading it would.
std::unique_ptr<rinstall::Installation>& current() {
    static auto installation = std::make_unique<rinstall::Installation>();
    return installation;
}

bool storeAsUnc(char* buffer, std::string_view path) {
    return buffer && storeText({buffer, kMaxPathLength + 1}, Krnl_PathToUNC(path));
}

}  // namespace

int REMREADWANSETUPALLFILE(HWND, std::uint16_t, std::uint16_t, WizardState* state) {
    if (!state) return 0;
    current() = std::make_unique<rinstall::Installation>();
    return current()->begin(*state);
}

int REMDISPLAYINSTALLSTATUS(HWND window, std::uint16_t, std::uint16_t, WizardState*) {
    current()->showStatus(window);
    return 1;
}

int REMCOPYSITEDB(HWND, std::uint16_t, std::uint16_t, WizardState* state) {
    return state && current()->copySiteDatabase(*state);
}

int REMMODIFYTADMINCFG(HWND, std::uint16_t, std::uint16_t, WizardState* state) {
    return state && current()->recordIdentity(*state);
}

int REMSILENTFINDLOGINSCRIPT(HWND, std::uint16_t, std::uint16_t, WizardState* state) {
    if (!state) return 0;
    current()->handOverLoginScript(*state);
    return 1;
}

int REMTELLINSTALLWEAREDONE(HWND, std::uint16_t, std::uint16_t, WizardState* state) {
    current()->finish(state && state->hasSucceeded);
    return 1;
}

int REMSILENTEXITHOOKPROC(HWND window, std::uint16_t first, std::uint16_t second, WizardState* state) {
    REMTELLINSTALLWEAREDONE(window, first, second, state);
    FREEVELNET(0, 0, 0, nullptr);
    return 1;
}

int REMMODIFYPATH(char* console, char* agents, char* site) {
    return storeAsUnc(console, current()->consolePath()) && storeAsUnc(agents, current()->agentsPath()) &&
           storeAsUnc(site, current()->dataPath());
}

int PWED(char* text, std::uint16_t length, std::uint16_t /*direction*/) {
    if (!text) return 0;
    Ftl_ScramblePassword({text, length});
    return length;
}

}  // namespace tamrel
