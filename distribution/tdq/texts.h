// Checks of the texts that callers hand in.
#pragma once

#include "tdq/texts.h"

namespace tamrel::tdq {

template <class Record>
bool textsAreTerminated(Record record) {
    bool terminated = true;
    visitTexts(record, [&](std::span<char> field) { terminated &= fieldText(field).size() < field.size(); });
    return terminated;
}

/// Whether a caller's record is there and can be stored.
template <class Record>
bool isStorable(const Record* record) {
    return record && textsAreTerminated(*record);
}

/// Whether a caller's text, which may be null, can be a site id.
inline bool isSiteId(const char* text) {
    return textOf(text).size() <= TdqSiteId::kMaxLength;
}

}  // namespace tamrel::tdq
