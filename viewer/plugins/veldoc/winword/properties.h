#pragma once

// Word stores most properties as lists of changes: an operation code, then an operand whose size depends on
// the code.

#include <optional>
#include <vector>

#include "base/bytes.h"
#include "viewer/text_records.h"

namespace tamrel::veldoc {

/// What a style or a run says about its characters, on top of the font that they would have otherwise.
struct CharacterProperties {
    bool bold = false;
    bool italic = false;
    bool strikeOut = false;
    bool underline = false;
    std::optional<unsigned> fontNumber;
    int halfPoints = 0;    ///< 0: unchanged.
    bool special = false;  ///< The characters are marks, of a picture for instance.
    bool oleObject = false;
    std::uint32_t picturePosition = 0;
};

struct Formatting {
    TextFormat format;
    Font font;
    CharacterProperties character;
    /// Whole operations, kept until it is known which table they belong to.
    std::vector<ByteView> tableChanges;
};

/// Stops at an unknown code or a cut operand; what was applied before it stays.
void applyChanges(ByteView changes, bool word6, Formatting& formatting);

/// The character properties of a run or a style, without their length: in 6.0 a list of changes, and before
/// that a fixed record whose trailing zeros are left out.
void applyCharacterProperties(ByteView properties, bool word6, Formatting& formatting);

/// The columns of the row being read. A row defines its own cells, and until it does it has those of the
/// row before it.
struct TableColumns {
    /// One of Formatting::tableChanges.
    void apply(ByteView change);
    /// `next` begins as a copy of the current row.
    void startRow(TableRow& next);

    TableRow* row = nullptr;
    int definitions = 0;  ///< of the current row
    bool rowEnded = false;
};

}  // namespace tamrel::veldoc
