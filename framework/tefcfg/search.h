#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "store.h"

namespace tamrel::tefcfg {

/// The name by which a target is shown and compared.
std::string nameOf(const TSO_OBJECT& target);

/// A search for a target or an alternate key among one application's configurations. It remembers what it
/// looks for and where it stands, for the next or previous match.
class Search {
public:
    /// Takes what to look for from the block.
    Search(std::string application, const TEFCFG& block);

    /// Moves as the flags say. On a match, makes its configuration the store's current one. Answers the
    /// block's new searchResult, or nothing when the database cannot be read.
    std::optional<std::int32_t> advance(Store& store, std::uint32_t flags);

    const std::string& application() const { return application_; }
    const std::string& alternateKey() const { return alternateKey_; }

private:
    /// Places are ordered as a forward search meets them.
    struct Place {
        std::string name;
        std::size_t target = 0;

        auto operator<=>(const Place&) const = default;
    };

    std::string application_;
    std::string alternateKey_;
    TSO_OBJECT target_;
    std::optional<Place> place_;  ///< Of the last match.
    std::optional<CfgMiss> end_;  ///< The end that the search has run off.
};

}  // namespace tamrel::tefcfg
