#pragma once

#include <string_view>

#include "taisr/hook.h"

namespace tamrel::tanodew {

/// Tells the resident DOS part which programs the agent has let run, if there is one of the right version.
class ResidentLink {
public:
    explicit ResidentLink(const ResidentDataBlock* block = nullptr);

    void tell(std::string_view programPath, bool useUnc) const;

private:
    const ResidentDataBlock* block_;
};

}  // namespace tamrel::tanodew
