#pragma once

#include <array>
#include <cstdint>

#include "document/document_type.h"

namespace tamrel::veldoc {

/// What a byte of the text means to the line breaker.
struct CharacterRule {
    enum Action : std::uint8_t {
        kShow,
        kBlank,
        kDrop,
        kBreak,
        kKeepUnbroken,  ///< A line end inside a table cell.
        kEndCell,
        kBeginField,
        kSeparateField,
        kEndField,
        kExtendedCharacter,  ///< Of WordPerfect.
        kFunctionCode,       ///< Of WordPerfect.
        kMarkup,             ///< Of Ami Pro.
    };

    Action action = kShow;
    char shown = 0;  ///< In ANSI.
};

/// The meaning of every byte in one type of document.
class CharacterRules {
public:
    /// `oemText` says that plain text is in the OEM character set.
    CharacterRules(DocumentType type, bool oemText);

    CharacterRule of(int byte, bool inTable) const { return inTable ? tableRules_[byte] : rules_[byte]; }

private:
    std::array<CharacterRule, 256> rules_;
    std::array<CharacterRule, 256> tableRules_;
};

}  // namespace tamrel::veldoc
