// The filter editor and evaluator, for callers whose fields do not come from a catalog module.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/export.h"
#include "querycond/query_condition.h"
#include "window/types.h"

namespace tamrel {

/// What the editor offers to build conditions from.
class TAMREL_API FieldCatalog {
public:
    virtual ~FieldCatalog() = default;

    virtual std::vector<std::string> categories() const = 0;
    virtual std::vector<std::string> fields(const std::string& category) const = 0;
    virtual std::vector<std::string> values(const std::string& category, const std::string& field) const = 0;
    /// A mask of QueryOperator.
    virtual std::uint16_t operators(const std::string& category, const std::string& field) const = 0;
    virtual std::optional<std::string> example(const std::string& category,
                                               const std::string& field) const = 0;
    /// The field's value in the record that the user has at hand. It then replaces the list of values.
    virtual std::optional<std::string> currentValue(const std::string& category,
                                                    const std::string& field) const = 0;
    /// Why the field cannot be compared with the value, when it cannot: the editor then refuses the value.
    virtual std::optional<std::string> refusal(const std::string& /*category*/, const std::string& /*field*/,
                                               const std::string& /*value*/) const {
        return std::nullopt;
    }
};

/// Shows the editor. False, with nothing changed, when it is cancelled. A help context of 0 means none.
TAMREL_API bool editFilter(HWND owner, const FieldCatalog& catalog, QueryConditions& conditions,
                           std::string& name, std::uint16_t helpContext = 0);

/// Asks about every condition, by its position, and combines the answers from left to right: only parentheses
/// group, and AND has no precedence over OR. True without conditions.
TAMREL_API bool evaluateFilter(std::span<const QUERYCOND> conditions,
                               const std::function<bool(std::size_t)>& holds);

}  // namespace tamrel
