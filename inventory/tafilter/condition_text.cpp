/*
 * Puts a condition into words, as plain text for the preview and as runs with a bold flag for the
 * list. Both take the connector and the operator from the same helpers, so they read alike. Only
 * the list line shows parentheses.
 */
#include "condition_text.h"

#include "base/format.h"

namespace tamrel::tafilter {
namespace {

std::string connectorText(const QUERYCOND& condition, bool isFirst) {
    // The first condition has nothing to join, so its stored connector is not shown. Any value
    // other than kQueryOr reads as "and".
    return isFirst ? "" : condition.connector == kQueryOr ? "or " : "and ";
}

std::string parentheses(std::size_t count, char kind) {
    // Two opening ones give " (( ", and none gives no blanks either.
    return count == 0 ? "" : ' ' + std::string(count, kind) + ' ';
}

}  // namespace

// FilterEditor leaves out the operators for which this is empty.
std::string_view operatorText(std::uint16_t operation) {
    switch (operation) {
    case kQueryEqual: return "=";
    case kQueryLess: return "<";
    case kQueryGreater: return ">";
    case kQueryLessOrEqual: return "<=";
    case kQueryGreaterOrEqual: return ">=";
    case kQueryNotEqual: return "<>";
    case kQueryContains: return "contains";
    case kQueryMemberOf: return "member of";
    case kQueryNotMemberOf: return "not member of";
    default: return "";
    }
}

std::string previewText(const QUERYCOND& condition, bool isFirst, bool showCategory) {
    const std::string connector = connectorText(condition, isFirst);
    const std::string_view operation = operatorText(condition.operation);
    return showCategory
               ? formatText("%s%s:%s %s \"%s\"", connector, condition.category, condition.field, operation,
                            condition.value)
               : formatText("%s%s %s \"%s\"", connector, condition.field, operation, condition.value);
}

// Connector and operator are bold. A second condition with one open parenthesis reads: and ( Field
// = "x".
std::vector<TextRun> describeCondition(const QUERYCOND& condition, bool isFirst, bool showCategory) {
    const std::string category = showCategory ? std::string(condition.category) + ':' : "";
    return {{connectorText(condition, isFirst), true},
            {parentheses(condition.opens, '(') + category + condition.field},
            {formatText(" %s ", operatorText(condition.operation)), true},
            {formatText(" \"%s\" ", condition.value) + parentheses(condition.closes, ')')}};
}

}  // namespace tamrel::tafilter
