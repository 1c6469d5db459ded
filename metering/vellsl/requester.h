#pragma once

#include <string>
#include <string_view>

#include "vellsl/records.h"

namespace tamrel::vellsl {

/// Who asks for a licence, and from where.
struct Requester {
    decltype(ContextRow::userName) name;  ///< OEM.
    bool isWorkstationName = false;       ///< Nobody is logged on.
    NetAddress node;

    static Requester current(std::string_view server);
};

}  // namespace tamrel::vellsl
