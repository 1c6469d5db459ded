// Whatever loads as a filter can be evaluated, shown, edited and saved again.
#include <cassert>
#include <cstring>

#include "condition_list.h"
#include "condition_text.h"
#include "filter_file.h"
#include "tafilter/tafilter.h"
#include "testing/fuzz.h"

namespace tamrel {

using namespace tafilter;

std::vector<Bytes> fuzzSeeds() {
    const QueryConditions conditions{{.opens = 2, .operation = kQueryLess, .field = "Memory", .value = "640"},
                                     {.closes = 1, .connector = kQueryAnd, .category = "Hardware"},
                                     {.closes = 1, .operation = kQueryContains, .field = "User"}};
    return {encodeFilter(conditions)};
}

void fuzzOne(ByteView input) {
    std::optional<QueryConditions> conditions = decodeFilter(input);
    if (!conditions) return;
    assert(decodeFilter(encodeFilter(*conditions))->size() == conditions->size());

    // Each text must end within its 65 bytes. The answer is the lowest bit of the field's first
    // character, so the input decides which conditions hold.
    const auto test = [](const ItemList*, const char* category, const char* field, std::uint16_t,
                         const char* value) -> int {
        for (const char* text : {category, field, value})
            assert(std::strlen(text) < sizeof(QUERYCOND::field));
        return field[0] & 1;
    };
    // The cast loses nothing, as decodeFilter accepts at most 286 conditions.
    QUERYEVALUATE(test, static_cast<std::uint16_t>(conditions->size()), conditions->data(), nullptr);
    while (conditions->size() >= 2) {
        // The remainder is at most size - 2, so position + 1 exists too: 3 conditions and
        // operation 5 give 5 % 2 = 1, the pair 1 and 2. The loop stops below 2 conditions, where
        // the divisor would be 0.
        const int position = conditions->front().operation % static_cast<int>(conditions->size() - 1);
        describeCondition((*conditions)[position], false, true);
        group(*conditions, std::vector{position, position + 1});
        removeConditions(*conditions, std::vector{position});
    }
}

}  // namespace tamrel
