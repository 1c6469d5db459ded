// Finding the record that stands for the same publisher or application as another.
#pragma once

#include <optional>

#include "store.h"

namespace tamrel::swinv {

/// Whether two records of one file name describe the same application. The order matters: the rule is that of
/// `a`, unless `a` has none or `b` goes by version.
bool isSameApplication(const SWINV_APPREC& a, const SWINV_APPREC& b);

/// Which side of isSameApplication the record that is sought takes.
enum class RuleOf { kSought, kStored };

std::optional<SWINV_APPREC> findSameApplication(const Store& store, const SWINV_APPREC& sought, RuleOf rule);
std::optional<SWINV_PUBREC> findSamePublisher(const Store& store, const SWINV_PUBREC& sought);

}  // namespace tamrel::swinv
