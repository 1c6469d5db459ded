#include "tinvrep/replication.h"

namespace tamrel {

LRESULT TInvRep_CommandProc(HWND, std::uint16_t, WPARAM, LPARAM) {
    return 0;
}

}  // namespace tamrel
