#pragma once

#include "distkit/packing.h"

namespace tamrel::distkit {

inline bool isValid(const DL_TFILEREQUEST* request) {
    return request && request->size == DL_TFILEREQUEST::kSize;
}

/// Reports progress, and answers whether the host wants more.
inline bool goesOn(DL_TFILEREQUEST& request) {
    return !request.progress || request.progress(&request) != 0;
}

}  // namespace tamrel::distkit
