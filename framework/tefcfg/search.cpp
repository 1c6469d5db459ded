#include "search.h"

#include <algorithm>
#include <map>

#include "velnet/network.h"

namespace tamrel::tefcfg {
namespace {

/// Compares targets with the one sought, asking the network about each group only once.
class TargetMatcher {
public:
    TargetMatcher(const TSO_OBJECT& sought, bool throughGroups)
        : type_(sought.type),
          name_(nameOf(sought)),
          throughGroups_(throughGroups && type_ == kNetObjectUser) {}

    bool matches(const TSO_OBJECT& target) {
        if (target.type == type_) return equalIgnoringCase(nameOf(target), name_);
        if (!throughGroups_ || target.type != kNetObjectGroup) return false;
        const auto [answer, isNew] = isMember_.try_emplace({target.server.str(), target.name.str()});
        if (isNew) answer->second = Net_IsMemberOfGroup(target.server, target.name, name_);
        return answer->second;
    }

private:
    std::uint16_t type_;
    std::string name_;
    bool throughGroups_;
    std::map<std::pair<std::string, std::string>, bool> isMember_;
};

}  // namespace

std::string nameOf(const TSO_OBJECT& target) {
    return target.name.empty() ? Net_ObjectToText(target) : target.name.str();
}

Search::Search(std::string application, const TEFCFG& block)
    : application_(std::move(application)),
      alternateKey_(block.alternateKey),
      target_(block.targets.empty() ? TSO_OBJECT{} : block.targets.front()) {}

std::optional<std::int32_t> Search::advance(Store& store, std::uint32_t flags) {
    const bool forTarget = flags & kCfgFindTarget;
    const bool backward = flags & (kCfgPrevious | kCfgLast);
    const CfgMiss end = backward ? kCfgEndBackward : kCfgEndForward;
    if (end_ == end) return end;

    std::optional<std::vector<PrimaryRow>> rows = store.list(kByName, application_, application_);
    if (!rows) return std::nullopt;
    if (backward) std::ranges::reverse(*rows);

    const auto isAhead = [&](const Place& place) {
        return !place_ || (backward ? place < *place_ : place > *place_);
    };
    TargetMatcher matcher(target_, !(flags & kCfgIgnoreGroups));
    for (const PrimaryRow& row : *rows) {
        if (!application_.empty() && !equalIgnoringCase(withoutId(row.name, row.id), application_)) continue;

        std::vector<Place> matches;
        if (forTarget) {
            const std::optional<std::vector<TSO_OBJECT>> targets = store.targetsOf(row);
            if (!targets) return std::nullopt;
            for (std::size_t i = 0; i < targets->size(); ++i)
                if (matcher.matches((*targets)[i])) matches.push_back({row.name.str(), i});
        } else if (equalIgnoringCase(row.alternateKey, alternateKey_)) {
            matches.push_back({row.name.str()});
        }
        if (backward) std::ranges::reverse(matches);

        const auto match = std::ranges::find_if(matches, isAhead);
        if (match == matches.end()) continue;
        if (store.configurations().find(kByName, row.name) != kTdbOk) return std::nullopt;
        place_ = *match;
        end_.reset();
        return static_cast<std::int32_t>(forTarget ? match->target : row.id.value());
    }
    place_.reset();
    end_ = end;
    return end;
}

}  // namespace tamrel::tefcfg
