#include "tdq/tdq.h"

namespace tamrel {
namespace {

template <class... Texts>
void clearTails(Texts&... texts) {
    (texts.assignCut(texts.str()), ...);
}

/// Without what follows the terminators of its texts.
ApplicationFields tidied(ApplicationFields fields) {
    clearTails(fields.key, fields.title, fields.fileName, fields.association, fields.notes, fields.sortKey,
               fields.mainFirstKey);
    return fields;
}

}  // namespace

void TDQ_COPY_APPREC_NEWTOOLD(const SWINV_APPREC* current, SearchBlock* old) {
    if (current && old) *old = {.application = tidied(*current)};
}

void TDQ_COPY_APPREC_OLDTONEW(const SearchBlock* old, SWINV_APPREC* current) {
    if (old && current) *current = {tidied(old->application), {}, {}, {}};
}

}  // namespace tamrel
