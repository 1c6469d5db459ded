/*
 * Copies a table's conditions and query text to and from a host's record.
 */
#include "query_exchange.h"

#include "base/text.h"

namespace tamrel::velss {

void giveQuery(const SSTABLE& table, VWRQUERY& query) {
    const QueryConditions& conditions = table.conditions;
    void* block = conditions.empty() ? nullptr : VWR_MEMALLOC(conditions.size() * sizeof(QUERYCOND));
    // The host's old block is freed and replaced. If there are no conditions or the allocation
    // fails, the count becomes 0 and nothing is copied to the null block.
    VWR_MEMFREE(std::exchange(query.conditions, static_cast<QUERYCOND*>(block)));
    query.count = block ? static_cast<std::uint16_t>(conditions.size()) : 0;
    std::copy_n(conditions.begin(), query.count, query.conditions);
    if (query.text && !storeText({query.text, kTableTextSize}, table.queryPath)) query.text[0] = '\0';
}

void applyQuery(Grid& grid, const VWRQUERY& query) {
    QueryConditions& conditions = grid.table.conditions;
    conditions.assign(query.conditions, query.conditions + (query.conditions ? query.count : 0));
    grid.table.queryPath = textOf(query.text);
    // By this mark a host asks for the rows to be read again in the view as it stands.
    const bool keepsView = !conditions.empty() && conditions.front().windowWords[0] != 0;
    // A refresh that answers anything but 0 falls back to the full reload.
    if (!keepsView || grid.askSource(SourceRequest::kRefresh) != 0) PostMessage(grid.window, SSM_RELOAD);
}

}  // namespace tamrel::velss
