/*
 * Keeps the greatest reset kind requested so far, so a later, lesser request changes nothing.
 */
#include "base/reset.h"

#include <algorithm>

namespace tamrel {
namespace {

Reset requested = Reset::kNone;

}  // namespace

void requestReset(Reset kind) {
    requested = std::max(requested, kind);
}

Reset requestedReset() {
    return requested;
}

}  // namespace tamrel
