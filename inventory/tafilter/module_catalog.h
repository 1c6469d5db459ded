/*
 * Declares a FieldCatalog that owns a module handle and asks the module anew on each query,
 * keeping no answers between calls.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/module.h"
#include "tafilter/filter.h"

namespace tamrel::tafilter {

/// The catalog of a module. What it has no function for is empty.
class ModuleCatalog : public FieldCatalog {
public:
    // Takes the module by value and moves it in, so the caller gives up its copy or passes one
    // along.
    ModuleCatalog(Module module, std::uint32_t tag, std::uint16_t version)
        : module_(std::move(module)), tag_(tag), version_(version) {}

    std::vector<std::string> categories() const override;
    std::vector<std::string> fields(const std::string& category) const override;
    std::vector<std::string> values(const std::string& category, const std::string& field) const override;
    std::uint16_t operators(const std::string& category, const std::string& field) const override;
    std::optional<std::string> example(const std::string& category, const std::string& field) const override;
    std::optional<std::string> currentValue(const std::string& category,
                                            const std::string& field) const override;

private:
    Module module_;
    // The tag and version are handed on only when categories are listed; the other queries go by
    // category and field.
    std::uint32_t tag_;
    std::uint16_t version_;
};

}  // namespace tamrel::tafilter
