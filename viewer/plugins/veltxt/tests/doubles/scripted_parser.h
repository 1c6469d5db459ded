#pragma once

#include "viewer/text_records.h"

namespace tamrel {

/// What scripted.prs hands the display, whatever it is asked. A request's first value points to it.
struct ScriptedDocument {
    WordGENTXTBUF buffer;
    TxtGENBUFINFO info;
    std::deque<TextObject> objects;
    std::uint32_t viewFlags = 0;
    ExtractMemberProc extractMember = nullptr;
    bool failsToLoad = false;
};

}  // namespace tamrel
