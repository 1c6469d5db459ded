/*
 * Groups, deletes and replaces the conditions of a filter while keeping its parentheses paired. A
 * condition holds only counts, of those that open before it and those that close after it, so a
 * partner has to be found by walking the list and tracking the depth. removeConditions does this
 * in both directions, and group changes nothing unless canGroup agrees.
 */
#include "condition_list.h"

#include <algorithm>
#include <cstdint>

namespace tamrel::tafilter {
namespace {

using Side = std::uint8_t QUERYCOND::*;

/// Walks away from a condition that had `unmatched` parentheses of the kind `own`, and takes away their
/// partners.
template <class Iterator>
void removePartners(Iterator from, Iterator end, int unmatched, Side own, Side partner) {
    int depth = 0;  // Of the groups met on the way.
    for (; from != end && unmatched > 0; ++from) {
        QUERYCOND& condition = *from;
        // Counted before the partners, because going either way a condition's own kind is met
        // first.
        depth += condition.*own;
        // With depth 1 and three partners, one ends a group met on the way and two belong to
        // parentheses further back. Only those two may be removed.
        const int beyondThose = std::max(condition.*partner - depth, 0);
        depth -= condition.*partner - beyondThose;
        const int removed = std::min(beyondThose, unmatched);
        condition.*partner = static_cast<std::uint8_t>(condition.*partner - removed);
        unmatched -= removed;
    }
}

}  // namespace

bool canGroup(const QueryConditions& conditions, std::span<const int> selection) {
    // Positions rise, so neighbours span exactly their number: 3, 4, 5 span three, but 3, 5 span
    // three with only two selected.
    if (selection.size() < 2 || selection.back() - selection.front() + 1 != std::ssize(selection))
        return false;
    int depth = 0;
    for (const int position : selection) {
        depth += conditions[position].opens - conditions[position].closes;
        // A parenthesis here closes a group that opened before the selection.
        if (depth < 0) return false;
    }
    // The counts are single bytes, and one more than 255 would wrap to 0.
    return depth == 0 && conditions[selection.front()].opens < UINT8_MAX &&
           conditions[selection.back()].closes < UINT8_MAX;
}

void group(QueryConditions& conditions, std::span<const int> selection) {
    if (!canGroup(conditions, selection)) return;
    ++conditions[selection.front()].opens;
    ++conditions[selection.back()].closes;
}

void removeConditions(QueryConditions& conditions, std::span<const int> selection) {
    // From the back, so that erasing leaves the positions still to come valid.
    for (auto position = selection.rbegin(); position != selection.rend(); ++position) {
        // Pairs within the condition vanish with it. Two opens and one close leave 1, whose
        // partner is sought to the right; a negative surplus is sought to the left. The call for
        // the other side gets no positive count and does nothing.
        const int surplus = conditions[*position].opens - conditions[*position].closes;
        const auto next = conditions.erase(conditions.begin() + *position);
        removePartners(next, conditions.end(), surplus, &QUERYCOND::opens, &QUERYCOND::closes);
        removePartners(std::make_reverse_iterator(next), conditions.rend(), -surplus, &QUERYCOND::closes,
                       &QUERYCOND::opens);
    }
}

void replaceCondition(QUERYCOND& old, const QUERYCOND& replacement) {
    const std::uint8_t opens = old.opens, closes = old.closes;
    old = replacement;
    old.opens = opens;
    old.closes = closes;
}

}  // namespace tamrel::tafilter
