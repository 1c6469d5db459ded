#include "actions/edit_operations.h"

#include <algorithm>
#include <vector>

#include "actions/line_match.h"

namespace tamrel::distkit {
namespace {

/// Without their ends.
using Lines = std::vector<std::string>;
using Line = Lines::iterator;

constexpr char kEndOfFileMark = 26;

/// A closing end-of-file mark goes, since DOS would not see what is added behind it.
Lines splitLines(std::string_view contents) {
    while (contents.ends_with(kEndOfFileMark)) contents.remove_suffix(1);
    Lines lines = split(contents, '\n');
    if (contents.ends_with('\n')) lines.pop_back();
    for (std::string& line : lines)
        if (line.ends_with('\r')) line.pop_back();
    return lines;
}

std::string joinLines(const Lines& lines) {
    std::string contents;
    for (const std::string& line : lines) contents.append(line).append("\r\n");
    return contents;
}

/// The operations on any text file. Each answers whether it has changed the lines.
class TextEditor {
public:
    TextEditor(const EditAction& action, Lines& lines) : action_(action), lines_(lines) {}

    bool insertLine() {
        const std::optional<Line> place = placeOfNewLine();
        if (place) lines_.insert(*place, action_.subject.str());
        return place.has_value();
    }

    bool deleteLine() {
        return changeSubject([&](Line line) { lines_.erase(line); });
    }

    bool replaceLine() {
        return changeSubject([&](Line line) {
            const LineMatch match = *findInLine(*line, action_.subject, rule());
            if (has(EditAction::kReplaceWholeLine))
                *line = action_.first.view();
            else
                line->replace(match.begin, match.end - match.begin, action_.first.view());
        });
    }

    bool appendToLine() {
        return changeSubject([&](Line line) { line->append(action_.first.view()); });
    }

private:
    bool has(EditAction::TextOption option) const { return action_.textOptions & option; }

    MatchRule rule() const {
        return {(action_.options & EditAction::kIgnoreWhiteSpace) != 0,
                (action_.options & EditAction::kIgnoreCase) != 0};
    }

    Line find(std::string_view text, bool wholeLine = false) const {
        return std::ranges::find_if(lines_, [&](const std::string& line) {
            const std::optional<LineMatch> match = findInLine(line, text, rule());
            return match && (!wholeLine || (match->startsLine && match->endsLine));
        });
    }

    std::optional<Line> placeOfNewLine() const {
        if (has(EditAction::kAtBeginning)) return lines_.begin();
        if (has(EditAction::kAtEnd)) return lines_.end();
        const bool before = has(EditAction::kBefore);
        if (!before && !has(EditAction::kAfter)) return std::nullopt;
        const Line anchor = find(before ? action_.first : action_.second);
        if (anchor == lines_.end()) return std::nullopt;
        return before ? anchor : anchor + 1;
    }

    template <class Change>
    bool changeSubject(Change change) {
        const Line line = find(action_.subject, has(EditAction::kMatchWholeLine));
        if (line == lines_.end()) return false;
        change(line);
        return true;
    }

    const EditAction& action_;
    Lines& lines_;
};

/// The operations on sections and entries. Each answers whether it has changed the lines.
class IniEditor {
public:
    IniEditor(const EditAction& action, Lines& lines)
        : action_(action), lines_(lines), header_(headerForm(action.subject)), key_(keyForm(action.first)) {}

    bool addSection() {
        deleteSection();
        lines_.push_back(header_);
        for (std::string& line : split(replaceAll(action_.block, "\r", ""), '\n'))
            lines_.push_back(std::move(line));
        if (action_.block.empty()) lines_.emplace_back();
        return true;
    }

    bool deleteSection() {
        if (!has(EditAction::kRemoveSection)) return false;
        const std::size_t before = lines_.size();
        for (Line section = findSection(lines_.begin()); section != lines_.end();)
            section = findSection(lines_.erase(section, endOf(section)));
        return lines_.size() != before;
    }

    bool addEntry() {
        const std::string entry = key_ + action_.second.str();
        const Line section = findSection(lines_.begin());
        if (section == lines_.end()) {
            lines_.insert(lines_.end(), {"", header_, entry, ""});
            return true;
        }

        Line end = endOf(section);
        const bool isLast = end == lines_.end();
        if (!isLast && end[-1].empty()) end = lines_.erase(end - 1);
        const Line existing =
            has(EditAction::kAlwaysAdd)
                ? end
                : std::find_if(section + 1, end, [&](const std::string& line) { return isKey(line); });
        if (existing != end)
            *existing = has(EditAction::kReplaceValue) ? entry : *existing + ' ' + action_.second.str();
        else if (isLast)
            lines_.push_back(entry);
        else
            lines_.insert(end, {entry, ""});
        return true;
    }

    bool deleteEntry() {
        const Line entry = findEntry();
        if (entry == lines_.end()) return false;
        if (has(EditAction::kKeepKey))
            *entry = key_;
        else
            lines_.erase(entry);
        return true;
    }

    bool replaceEntry() {
        const Line entry = findEntry();
        if (entry == lines_.end()) return false;
        *entry = key_ + action_.block.str();
        return true;
    }

private:
    static constexpr MatchRule kEntryRule{.ignoreWhiteSpace = true, .ignoreCase = true};

    static std::string headerForm(std::string_view name) {
        return std::string(name.starts_with('[') ? "" : "[")
            .append(name)
            .append(name.ends_with(']') ? "" : "]");
    }
    static std::string keyForm(std::string_view key) {
        return std::string(key.substr(0, key.find('='))) + '=';
    }

    static bool isComment(std::string_view line) {
        const std::string_view word = line.substr(0, line.find_first_of(" \t"));
        return line.starts_with(';') || word == "REM" || word == "rem";
    }

    bool has(EditAction::IniOption option) const { return action_.iniOptions & option; }

    bool isKey(std::string_view line) const {
        return !isComment(line) && findInLine(line, key_, kEntryRule).value_or(LineMatch{}).startsLine;
    }

    Line findSection(Line from) const {
        return std::find_if(from, lines_.end(), [&](const std::string& line) {
            return findInLine(line, header_, {.ignoreCase = true}).value_or(LineMatch{}).startsLine;
        });
    }

    Line endOf(Line section) const {
        return std::find_if(section + 1, lines_.end(),
                            [](const std::string& line) { return line.starts_with('['); });
    }

    /// The first in all sections of the name.
    Line findEntry() const {
        const auto isWanted = [&](const std::string& line) {
            return isKey(line) &&
                   (!has(EditAction::kMatchValue) || findInLine(line, action_.second, kEntryRule));
        };
        for (Line section = findSection(lines_.begin()); section != lines_.end();) {
            const Line end = endOf(section);
            if (const Line entry = std::find_if(section + 1, end, isWanted); entry != end) return entry;
            section = findSection(end);
        }
        return lines_.end();
    }

    const EditAction& action_;
    Lines& lines_;
    const std::string header_;
    const std::string key_;
};

bool perform(const EditAction& action, Lines& lines) {
    switch (action.operation) {
    case EditOperation::kInsertLine: return TextEditor(action, lines).insertLine();
    case EditOperation::kDeleteLine: return TextEditor(action, lines).deleteLine();
    case EditOperation::kReplaceLine: return TextEditor(action, lines).replaceLine();
    case EditOperation::kAppendToLine: return TextEditor(action, lines).appendToLine();
    case EditOperation::kAddSection: return IniEditor(action, lines).addSection();
    case EditOperation::kDeleteSection: return IniEditor(action, lines).deleteSection();
    case EditOperation::kReplaceEntry: return IniEditor(action, lines).replaceEntry();
    case EditOperation::kAddEntry: return IniEditor(action, lines).addEntry();
    case EditOperation::kDeleteEntry: return IniEditor(action, lines).deleteEntry();
    }
    return false;
}

}  // namespace

std::optional<std::string> applyEdit(const EditAction& action, std::string_view contents) {
    Lines lines = splitLines(contents);
    if (!perform(action, lines)) return std::nullopt;
    return joinLines(lines);
}

}  // namespace tamrel::distkit
