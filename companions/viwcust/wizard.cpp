#include "viwcust/wizard.h"

#include "velnet/network.h"

namespace tamrel {

int FREEVELNET(HWND, std::uint16_t, std::uint16_t, WizardState*) {
    return Net_Done() == kNetOk;
}

}  // namespace tamrel
