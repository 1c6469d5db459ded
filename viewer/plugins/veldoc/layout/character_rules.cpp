/*
 * Works out once what each of the 256 byte values means in a given type of document, so that the
 * line breaker only looks it up. ruleOf() settles blanks and line ends for all types and then
 * hands the byte to the rule of its type. The Word rules fall back on writeRule() for bytes that
 * they do not treat themselves. A second table holds the few changes that apply inside table rows.
 */
#include "layout/character_rules.h"

#include "base/text.h"
#include "document/word_marks.h"
#include "wordperfect/codes.h"

namespace tamrel::veldoc {
namespace {

using enum CharacterRule::Action;

constexpr CharacterRule kSpace{kBlank, ' '};
constexpr CharacterRule kHyphen{kShow, '-'};

CharacterRule show(int byte, bool oem = false) {
    const char character = static_cast<char>(byte);
    // Only the upper half is converted, as the OEM and ANSI sets share ASCII.
    return {kShow, oem && byte > 0x7F ? oemToAnsi({&character, 1})[0] : character};
}

CharacterRule plainTextRule(int byte, bool oem) {
    const CharacterRule rule = show(byte, oem);
    const auto ansi = static_cast<std::uint8_t>(rule.shown);
    // Tested after the conversion, so an OEM byte that turns into a space becomes a blank as well.
    if (ansi == ' ') return kSpace;
    return (ansi != 0 && ansi <= '~') || isLetter(rule.shown) ? rule : CharacterRule{kDrop};
}

CharacterRule writeRule(int byte, bool oem = false) {
    if (byte == kColumnBreak) return {kBreak};
    return byte < '\t' || byte == kOptionalHyphen ? CharacterRule{kDrop} : show(byte, oem);
}

CharacterRule wordDosRule(int byte) {
    constexpr int kOemHardHyphen = 196;
    constexpr int kOemHardSpace = 255;
    // Both codes must be caught before writeRule(), which would show them as converted OEM
    // characters.
    if (byte == kOemHardSpace) return kSpace;
    return byte == kOemHardHyphen ? kHyphen : writeRule(byte, true);
}

CharacterRule winWordRule(int byte) {
    constexpr int kHardSpace = 160;
    // The picture and cell marks, 1 and 7, need their own cases, because writeRule() drops
    // whatever lies below a tab.
    switch (byte) {
    case kHardSpace:
    case kPictureMark: return kSpace;
    case kCellMark: return {kEndCell, '\t'};
    case kHardHyphen: return kHyphen;
    case kFieldBegin: return {kBeginField};
    case kFieldSeparator: return {kSeparateField};
    case kFieldEnd: return {kEndField};
    default: return writeRule(byte);
    }
}

CharacterRule wordPerfectRule(int byte) {
    namespace wp = wordperfect;
    if (byte == wp::kSoftSpace || byte == wp::kHardSpace || byte == wp::kBox) return kSpace;
    if (byte == wp::kHyphen) return kHyphen;
    if (wp::endsLine(byte) || wp::isHyphenAtLineEnd(byte)) return {kBreak};
    if (wp::beginsExtendedCharacter(byte)) return {kExtendedCharacter};
    if (byte > 192) return {kFunctionCode};
    return byte < ' ' || byte > 0x7F ? CharacterRule{kDrop} : show(byte);
}

CharacterRule ruleOf(int byte, DocumentType type, bool oemText) {
    if (byte == ' ' || byte == '\t') return {kBlank, static_cast<char>(byte)};
    // Covers codes 10 to 13, so the rules below never see a line end.
    if (byte >= '\n' && byte <= '\r') return {kBreak};
    if (isPlainText(type)) return plainTextRule(byte, oemText);
    if (isWinWord(type)) return winWordRule(byte);
    if (type == DOCTYPE_WORDDOS) return wordDosRule(byte);
    if (type == DOCTYPE_WRITE) return writeRule(byte);
    if (type == DOCTYPE_WORDPERFECT) return wordPerfectRule(byte);
    // Only Ami Pro gets this far, as each other type has returned above.
    if (byte == '<' || byte == '>' || byte == '@') return {kMarkup};
    return byte == 0 ? CharacterRule{kDrop} : show(byte);  // a NUL would end the copied text
}

}  // namespace

CharacterRules::CharacterRules(DocumentType type, bool oemText) {
    for (int byte = 0; byte < 256; ++byte) rules_[byte] = ruleOf(byte, type, oemText);

    // A table row is one line, whatever its cells hold.
    tableRules_ = rules_;
    // The copy was taken from the finished rules, so just these three bytes differ inside a table.
    tableRules_['\r'] = kSpace;
    tableRules_['\n'] = tableRules_['\v'] = {kKeepUnbroken, '\n'};
}

}  // namespace tamrel::veldoc
