// The texts by which records are indexed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "vellsl/records.h"

namespace tamrel::vellsl {

/// The names under which a licence may meter a meteredName(), the closest first.
std::vector<std::string> namesToTry(std::string_view name);

std::string contextIdentification(const NetAddress& node, std::string_view userName,
                                  std::string_view licenseId);

/// Begins the queue key, which so lines up a licence's contexts of one status in the order of their IDs.
char statusLetter(std::uint32_t status);

std::string authorizationIdentification(std::string_view licenseId, const AuthorizationRow& entry);

/// Makes the context one of that licence, and brings its keys up to date.
void bindContext(ContextRow& context, const LICENSE_REC& license);

}  // namespace tamrel::vellsl
