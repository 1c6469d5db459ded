/*
 * Looks up the loaded SWINV module once and hands out the cached result, null when it was not
 * found.
 */
#include "swinv/swinv.h"

namespace tamrel {

const Module* SWINVLIBINSTANCE() {
    static const std::optional<Module> self = Module::findLoaded("SWINV");
    return self ? &*self : nullptr;
}

}  // namespace tamrel
