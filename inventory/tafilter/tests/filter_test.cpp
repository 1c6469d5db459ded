/*
 * Tests evaluation, the editing of condition lists, and filter files. Filters are written as short
 * formulas: parse turns a formula into conditions, and spell turns conditions back into text for
 * comparison. Evaluation uses a test function that reads the truth of a condition from its field
 * name, so a digit stands for its own value. The file tests add a scripted user interface to catch
 * the error messages.
 */
#include <cstring>

#include "base/faults.h"
#include "base/file.h"
#include "base/text.h"
#include "condition_list.h"
#include "filter_file.h"
#include "tafilter/tafilter.h"
#include "testing/test.h"
#include "window_testing/driver.h"

namespace tamrel::tafilter {
namespace {

/// "(a|b)&c": each letter or digit is a condition on the field of that name.
QueryConditions parse(std::string_view formula) {
    QueryConditions conditions;
    // Gathers the parentheses and the connector that come before a name. A closing parenthesis
    // goes to the condition already stored, so a formula can't begin with one.
    QUERYCOND next;
    for (const char symbol : formula) {
        if (symbol == '(') {
            ++next.opens;
        } else if (symbol == ')') {
            ++conditions.back().closes;
        } else if (symbol == '&' || symbol == '|') {
            // Evaluation has to take 0x100 as "and", which the cases with & rely on.
            next.connector = symbol == '&' ? 0x100 : kQueryOr;
        } else {
            next.field[0] = symbol;
            // The exchange leaves a blank condition behind, so nothing carries over to the next
            // name.
            conditions.push_back(std::exchange(next, {}));
        }
    }
    return conditions;
}

/// Without the connectors.
std::string spell(const QueryConditions& conditions) {
    std::string text;
    for (const QUERYCOND& condition : conditions)
        text += std::string(condition.opens, '(') + condition.field + std::string(condition.closes, ')');
    return text;
}

int fieldIsNotZero(const ItemList*, const char*, const char* field, std::uint16_t, const char*) {
    // Digits above 1 give results other than 0 and 1, which must count as true.
    return field[0] - '0';
}

TEST(EvaluationTest, CombinesFromLeftToRightWithinParentheses) {
    // There is no precedence: "1|0&0" is (1|0)&0 = 0. "2&4" is 1, where a bitwise and would give
    // 0. In "1|(0&0" the open group ends with the formula, giving 1|0 = 1, and in "1))|0)&0" the
    // surplus closing parentheses change nothing, giving (1|0)&0 = 0. No conditions at all give 1.
    const std::pair<std::string_view, int> cases[] = {
        {"", 1},          {"(7)", 1},       {"&0", 0},       {"1|0&0", 0},      {"0&0|1", 1},
        {"1|(0&0)", 1},   {"1|(0|0)&0", 0}, {"0&(0|1)", 0},  {"2&4", 1},        {"0&((1|0)|1)", 0},
        {"1|((0)&0)", 1}, {"1|(0&0", 1},    {"1))|0)&0", 0}, {"0)|(1&1)))", 1},
    };
    for (const auto& [formula, expected] : cases) {
        const QueryConditions conditions = parse(formula);
        EXPECT_EQ(QUERYEVALUATE(fieldIsNotZero, conditions.size(), conditions.data(), nullptr), expected)
            << formula;
    }
    // Without a test function the result is 1, even for a condition that would be false.
    EXPECT_EQ(QUERYEVALUATE(nullptr, 1, parse("0").data(), nullptr), 1);
}

TEST(EvaluationTest, HandsTheTestItsConditionWithTerminatedTexts) {
    QUERYCOND condition{.operation = kQueryNotMemberOf, .value = "STAFF", .category = "Network"};
    // Fills all 65 bytes and leaves no terminator, so the length of 64 seen by the test shows that
    // the last byte was replaced.
    std::memset(condition.field, 'x', sizeof condition.field);
    const auto isAsGiven = [](const ItemList*, const char* category, const char* field,
                              std::uint16_t operation, const char* value) -> int {
        return textOf(category) == "Network" && std::strlen(field) == 64 && operation == 256 &&
               textOf(value) == "STAFF";
    };
    EXPECT_EQ(QUERYEVALUATE(isAsGiven, 1, &condition, nullptr), 1);
}

TEST(ConditionListTest, RemovingTakesThePartnerOfEachParenthesis) {
    const struct {
        std::string_view before;
        std::vector<int> selection;
        std::string_view after;
    } cases[] = {
        {"(ab)c", {0}, "bc"},       {"(a(bc)d)", {0}, "(bc)d"}, {"(a(bc)d)", {3}, "a(bc)"},
        {"((ab)c)", {0}, "bc"},     {"((a)bc)", {0}, "bc"},     {"(a(b)c)", {1}, "(ac)"},
        {"(ab)(cd)", {1, 2}, "ad"}, {"(a(bc))", {1}, "(ac)"},   {"ab)c", {1}, "ac"},
    };
    for (const auto& [before, selection, after] : cases) {
        QueryConditions conditions = parse(before);
        removeConditions(conditions, selection);
        EXPECT_EQ(spell(conditions), after) << before;
    }
}

TEST(ConditionListTest, GroupsOnlyNeighboursThatCutNoGroup) {
    // An empty text means that grouping is refused and the list stays as it is. {1, 2} would cut
    // both groups and {0, 1, 2} the second one, {0, 1, 4} leaves a gap, and {4} is a single
    // condition.
    const std::pair<std::vector<int>, std::string_view> cases[] = {{{0, 1, 2, 3}, "((ab)(cd))e"},
                                                                   {{2, 3, 4}, "(ab)((cd)e)"},
                                                                   {{1, 2}, ""},
                                                                   {{0, 1, 2}, ""},
                                                                   {{0, 1, 4}, ""},
                                                                   {{4}, ""}};
    for (const auto& [selection, grouped] : cases) {
        QueryConditions conditions = parse("(ab)(cd)e");
        EXPECT_EQ(canGroup(conditions, selection), !grouped.empty());
        group(conditions, selection);
        EXPECT_EQ(spell(conditions), grouped.empty() ? "(ab)(cd)e" : grouped);
    }
}

class FilterFileTest : public SiteTest {
protected:
    // The blank and the small letters show up in the filter's name as "OLD PCS".
    static constexpr const char* kPath = "C:\\old pcs.flt";

    UiDriver ui;
    QueryConditions conditions = parse("(a|b)&c");
    char name[kQueryNameSize] = "KEPT";
};

TEST_F(FilterFileTest, LoadsWhatWasSavedAndIgnoresAPartialCondition) {
    // A value outside the texts, to show that saving and loading keep it too.
    conditions[1].windowWords[10] = 0xBEEF;
    ASSERT_EQ(QUERYSAVEFILE(kPath, &conditions), 0);
    // Seven bytes are too few for a condition of 229, so the loader leaves them unread.
    ASSERT_OK(appendToFile(kPath, "partial"));
    QueryConditions loaded;
    ASSERT_EQ(QUERYLOADFILE(kPath, &loaded, name), 0);
    EXPECT_EQ(encodeFilter(loaded), encodeFilter(conditions));
    EXPECT_STREQ(name, "OLD PCS");
}

TEST_F(FilterFileTest, RefusesOtherFilesAndKeepsTheCallersFilter) {
    const Bytes sound = encodeFilter(conditions);
    const auto changed = [&](std::size_t at, auto value) {
        return ByteWriter().bytes(sound).writeAt(at, value).take();
    };
    for (const Bytes& image :
         {changed(132, Le16(0x0100)), changed(128, 'X'), toBytes(ByteView(sound).first(197)),
          encodeFilter(QueryConditions(kMaxQueryConditions + 1))}) {
        ASSERT_OK(writeFile(kPath, image));
        EXPECT_EQ(QUERYLOADFILE(kPath, &conditions, name), -1);
        const ShownMessage message = ui.takeMessage();
        EXPECT_EQ(message.caption, "Fatal Error");
        EXPECT_EQ(message.text,
                  "Error reading Filter Definition File. The Filter Definition was not loaded.");
    }
    ASSERT_OK(writeFile(kPath, encodeFilter({})));
    EXPECT_EQ(QUERYLOADFILE(kPath, &conditions, name), -1);
    EXPECT_TRUE(ui.takeMessages().empty()) << "a header alone fails silently";
    // One comparison covers the conditions and the name after all five refused loads.
    EXPECT_EQ(spell(conditions) + name, "(ab)cKEPT");
}

TEST_F(FilterFileTest, AFailedSaveKeepsTheOldFile) {
    ASSERT_EQ(QUERYSAVEFILE(kPath, &conditions), 0);
    const QueryConditions most(kMaxQueryConditions), tooMany(kMaxQueryConditions + 1);
    // Refused for its count, before anything is written; the next save has an allowed count and
    // fails on the full disk instead.
    EXPECT_EQ(QUERYSAVEFILE(kPath, &tooMany), -1);
    injectFault(Fault::kDiskFull, 1);
    EXPECT_EQ(QUERYSAVEFILE(kPath, &most), -1);
    clearFault();
    EXPECT_EQ(ui.takeMessages().at(1).text,
              "Error writing Filter Definition File. The Filter Definition was not saved.");
    EXPECT_EQ(must(readFile(kPath)), encodeFilter(conditions));
    // Both calls return 0 or -1, so a sum of 0 means that both succeeded. The largest filter fits,
    // and the name may be null.
    EXPECT_EQ(QUERYSAVEFILE(kPath, &most) + QUERYLOADFILE(kPath, &conditions, nullptr), 0);
}

}  // namespace
}  // namespace tamrel::tafilter
