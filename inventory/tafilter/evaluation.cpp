#include <optional>
#include <span>
#include <vector>

#include "filter_file.h"
#include "tafilter/filter.h"
#include "tafilter/tafilter.h"

namespace tamrel {
namespace {

/// Combines the results of conditions as they come, from left to right.
class Combination {
public:
    void add(const QUERYCOND& condition, bool holds) {
        const bool isAnd = condition.connector != kQueryOr;
        groups_.insert(groups_.end(), condition.opens, Group{.joinsByAnd = isAnd});
        join(isAnd, holds);
        for (int i = 0; i < condition.closes; ++i) closeGroup();
    }

    /// Groups that are still open end here.
    bool finish() {
        while (closeGroup()) continue;
        return groups_.back().value.value_or(true);
    }

private:
    struct Group {
        bool joinsByAnd = false;  ///< To what precedes it, as its first condition says.
        std::optional<bool> value;
    };

    void join(bool isAnd, bool next) {
        std::optional<bool>& value = groups_.back().value;
        value = !value ? next : isAnd ? *value && next : *value || next;
    }

    /// A parenthesis that closes nothing is ignored.
    bool closeGroup() {
        if (groups_.size() == 1) return false;
        const Group closed = groups_.back();
        groups_.pop_back();
        join(closed.joinsByAnd, *closed.value);
        return true;
    }

    std::vector<Group> groups_{Group{}};  ///< The whole filter, then the open groups.
};

}  // namespace

bool evaluateFilter(std::span<const QUERYCOND> conditions, const std::function<bool(std::size_t)>& holds) {
    Combination combination;
    for (std::size_t i = 0; i < conditions.size(); ++i) combination.add(conditions[i], holds(i));
    return combination.finish();
}

int QUERYEVALUATE(QueryTest test, std::uint16_t count, const QUERYCOND* conditions, const ItemList* record) {
    return !test || !conditions || evaluateFilter({conditions, count}, [&](std::size_t position) {
        const QUERYCOND condition = tafilter::withTerminatedTexts(conditions[position]);
        return test(record, condition.category, condition.field, condition.operation, condition.value) != 0;
    });
}

}  // namespace tamrel
