// What a module exports to be the filter editor's field catalog. It may leave any of these out.
//
// A function with a `text` writes at most kCatalogTextSize bytes there, and answers nonzero if it had one to
// give.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/export.h"

namespace tamrel {

constexpr std::size_t kCatalogTextSize = 256;

TAMREL_EXPORT int DTINV_ENUMCATEGORIES(std::uint32_t tag, std::uint16_t version, std::uint16_t index,
                                       char* text);
TAMREL_EXPORT int DTINV_ENUMFIELDS(const char* category, std::uint16_t index, char* text);
TAMREL_EXPORT int DTINV_ENUMFIELDVALUES(const char* category, const char* field, std::uint16_t index,
                                        char* text);
TAMREL_EXPORT int DTINV_GETFIELDEXAMPLE(const char* category, const char* field, char* text);
/// Sets a mask of QueryOperator.
TAMREL_EXPORT void DTINV_GETFIELDOPERATORS(const char* category, const char* field, std::uint16_t* operators);
/// The field's value in the record that the user has at hand.
TAMREL_EXPORT int DTGETCOMBOFIELDVALUE(const char* category, const char* field, char* text);

}  // namespace tamrel
