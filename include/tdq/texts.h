// Which members of each record are texts: ANSI for callers, OEM in the file.
#pragma once

#include <algorithm>
#include <functional>
#include <span>

#include "base/export.h"
#include "tdq/actions.h"
#include "tdq/records.h"

namespace tamrel::tdq {

using TextVisitor = std::function<void(std::span<char> field)>;

TAMREL_API void visitTexts(TDQ_JOB& job, const TextVisitor& visit);
TAMREL_API void visitTexts(TDQ_RECIP& recipient, const TextVisitor& visit);
TAMREL_API void visitTexts(TDQ_ACTION& action, const TextVisitor& visit);
TAMREL_API void visitTexts(TDQ_FILE& file, const TextVisitor& visit);
TAMREL_API void visitTexts(TDQ_PACKAGE& package, const TextVisitor& visit);
TAMREL_API void visitTexts(TDQ_LOGRECORD& record, const TextVisitor& visit);
TAMREL_API void visitTexts(TDQ_LOGHEADER& header, const TextVisitor& visit);
TAMREL_API void visitTexts(TDQ_MACHINE& machine, const TextVisitor& visit);
// Site ids are letters and digits, which need no conversion.
inline void visitTexts(TDQ_WANJOB&, const TextVisitor&) {}
inline void visitTexts(TDQ_ORIGSITE&, const TextVisitor&) {}

/// Leaves what follows a terminator alone, since a recipient keeps its site id there.
template <class Record>
Record recoded(Record record, std::string (*convert)(std::string_view)) {
    visitTexts(record,
               [&](std::span<char> field) { std::ranges::copy(convert(fieldText(field)), field.begin()); });
    return record;
}

template <class Record>
Record toOem(const Record& record) {
    return recoded(record, ansiToOem);
}

template <class Record>
Record toAnsi(const Record& record) {
    return recoded(record, oemToAnsi);
}

}  // namespace tamrel::tdq
