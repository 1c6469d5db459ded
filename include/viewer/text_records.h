#pragma once

// What a text parser and the text display share: the viewing record, the generated lines, and the formats
// and objects that the lines point to.
//
// A parser never hands over a whole document. For each VWM_DATAREQUEST it lays out a few screens of lines
// around a position, and the display paints, searches and copies from those alone.
//
// Positions count the characters of the document from 0. Sizes are screen pixels. The parser owns everything
// here but TxtVIEWREC's first members. The display may replace an object's picture by a bitmap of
// the size in which it is shown.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "window/bitmap.h"
#include "window/font.h"
#include "window/metafile.h"
#include "window/types.h"

namespace tamrel {

struct VWRFILEINFO;

using TextPosition = std::uint32_t;

/// As the position of a request: the document's last character.
constexpr TextPosition kLastCharacter = 0xFFFFFFFF;

/// The wParam of VWM_DATAREQUEST, whose lParam is a position. The kind decides how many screens are laid out
/// before and behind that position.
enum class LineRequest : std::uint16_t {
    kRegenerate = 0,
    kFollowing = 1,
    kPrefetchForward = 2,
    kPreceding = 3,
    kSearchForward = 4,
    kSearchBackward = 5,
    kCopy = 6,
    kThumb = 7,
};

/// TextLine::flags, and TextFormat::flags, which are ORed into them.
constexpr std::uint16_t kLineBeginsParagraph = 0x0001;
constexpr std::uint16_t kLineEndsParagraph = 0x0002;
constexpr std::uint16_t kLineAfterPageBreak = 0x0004;
constexpr std::uint16_t kLineInTable = 0x0020;

/// TextLine::contents.
constexpr std::uint8_t kLineHasFormat = 0x02;
constexpr std::uint8_t kLineAnchorsObject = 0x08;
constexpr std::uint8_t kLineHasObject = 0x10;

/// TextObject::placement.
constexpr std::uint8_t kObjectUsesBoxWidth = 0x01;
constexpr std::uint8_t kObjectUsesBoxHeight = 0x02;
constexpr std::uint8_t kObjectAnchoredToLine = 0x04;
constexpr std::uint8_t kObjectAnchoredToPage = 0x08;  ///< to the last line that follows a page break
constexpr std::uint8_t kObjectAnchorMask = 0x0C;

/// TextObject::kind.
constexpr std::uint8_t kObjectLinked = 0x01;
constexpr std::uint8_t kObjectEmbedded = 0x02;
constexpr std::uint8_t kObjectInStorage = 0x20;  ///< an OLE 2 object: `storageName` is its storage

/// A picture, and the embedded or linked object that it stands for, if any. An empty name means none.
struct TextObject {
    HWND window = 0;  ///< shows the opened object; asked to close when the document is released
    Bitmap bitmap;
    Metafile metafile;
    int height = 0;
    int width = 0;
    Size box;           ///< of a figure
    Point boxPosition;  ///< of a figure, from its anchor
    Size extent;        ///< of the metafile
    int mappingMode = 0;

    std::string temporaryFile;  ///< set by the display; deleted when the document is released
    std::string className;
    std::string linkedFile;
    std::string item;
    std::string packageExtension;  ///< with its dot
    std::string storageName;       ///< a stream, or a path of storages that ends in a backslash

    TextPosition anchor = 0;  ///< first position of the line that the object is anchored to
    std::uint32_t dataPosition = 0;
    std::uint32_t dataSize = 0;  ///< as the document claims: not checked against the file
    std::uint8_t placement = 0;
    std::uint8_t kind = 0;
};

enum class Justification : std::uint16_t { kLeft, kCentre, kRight };

/// The columns of a table. A row may have more cells than there are edges for.
struct TableRow {
    std::vector<int> edges;  ///< from the row's left edge; one more than the cells, or none
    Justification justification = Justification::kLeft;
    /// Of each cell, or none: whether it is merged into the cell before it, which then spans its width.
    std::vector<bool> merged;

    std::size_t cellCount() const { return edges.empty() ? 0 : edges.size() - 1; }
    bool isMerged(std::size_t cell) const { return cell > 0 && cell < merged.size() && merged[cell]; }
};

/// TextFormat::tableFlags.
constexpr std::uint8_t kFormatInTable = 0x01;
constexpr std::uint8_t kFormatEndsRow = 0x08;

/// Formats, and all that they point to, keep their addresses until the document is released or reloaded.
struct TextFormat {
    std::uint16_t flags = 0;
    Justification justification = Justification::kLeft;
    int spaceBefore = 0;
    int spaceAfter = 0;
    int leftIndent = 0;
    int secondIndent = 0;
    int firstLineIndent = 0;
    const Font* font = nullptr;
    TextObject* object = nullptr;
    const TableRow* row = nullptr;
    std::uint8_t tableFlags = 0;

    friend bool operator==(const TextFormat&, const TextFormat&) = default;
};

enum class RunKind : std::uint16_t {
    kText = 1,
    kMetafile = 2,
    kBitmap = 3,
    kFieldInstructions = 4,
    kFieldResult = 5,
    kLinkInstructions = 6,
    kEmbedInstructions = 7,
    kAfterField = 8,
};

/// The last byte of a table row's text. It is a mark, not a character to draw.
constexpr char kRowEndMark = 7;

/// A stretch of one line in one format.
struct TextRun {
    static constexpr std::size_t kHeadLength = 16;

    RunKind kind = RunKind::kText;
    std::uint8_t cell = 0;       ///< in a table row
    int measure = 0;             ///< an estimate: 12 for each character, or the object's width
    const Font* font = nullptr;  ///< null: the base font
    const TextFormat* format = nullptr;
    /// ANSI, without line ends and field marks; empty unless isText(). In a table row a TAB ends a cell and
    /// an LF starts a new line inside it.
    std::string text;

    bool isText() const {
        return kind == RunKind::kText || kind == RunKind::kFieldResult || kind == RunKind::kAfterField;
    }
    /// The nominal size, by which a buffer is limited.
    std::size_t length() const { return kHeadLength + text.size(); }
};

/// A line on the screen, or a whole table row. It has at least one run. Lines follow each other without
/// gaps, and the text ends with a closing line, without text, at the position behind the last character.
struct TextLine {
    static constexpr std::size_t kHeadLength = 34;

    std::uint16_t flags = 0;
    std::uint8_t contents = 0;
    int height = 0;
    int spaceBefore = 0;
    int spaceAfter = 0;
    int measure = 0;  ///< the sum of its runs' measures
    TextPosition first = 0;
    TextPosition last = 0;  ///< its line end included; at least `first`
    std::int64_t foot = 0;  ///< the buffer's height down to this line's foot, without the line's own spacing
    std::vector<TextRun> runs;

    /// The nominal size, by which a buffer is limited.
    std::size_t length() const {
        std::size_t total = kHeadLength;
        for (const TextRun& run : runs) total += run.length();
        return total;
    }
};

/// The lines of the last request. Each request replaces them all, so a line is found again by its position.
/// After a request that succeeded there is at least one line, and one of them holds the position asked for.
struct WordGENTXTBUF {
    char name[24] = "WordGENTXTBUF";
    Font baseFont;
    int widestMeasure = 0;
    std::int64_t totalHeight = 0;  ///< of the lines and their paragraph spacing
    std::size_t targetLine = 0;    ///< index of the line that holds the position asked for
    TextPosition first = 0;        ///< of the first line
    TextPosition last = 0;         ///< of the last line; TxtGENBUFINFO::last when `reachedEnd`
    bool reachedEnd = false;       ///< the last line is the closing line
    std::vector<TextLine> lines;
};

/// TxtGENBUFINFO::flags.
constexpr std::uint8_t kTextHasPageBreaks = 0x01;       ///< in any lines generated so far
constexpr std::uint8_t kTextHasObjects = 0x02;          ///< in the current lines
constexpr std::uint8_t kTextHasAnchoredObjects = 0x04;  ///< in the current lines

/// The document as a whole.
struct TxtGENBUFINFO {
    char name[24] = "TxtGENBUFINFO";
    TextPosition textLength = 0;
    TextPosition first = 0;
    /// The last character (0 in an empty text); the closing line's position once a request has reached it.
    TextPosition last = 0;
    std::deque<TextObject>* objects = nullptr;  ///< in the order of the text; null when a parser has none
    std::uint8_t flags = 0;
};

/// To the parser, with lParam a TextStream*: hands over the lines from a line's first position on, one by
/// one, as requests would generate them, but without keeping them in the buffer, which stays as it is. A
/// long stretch of the text, as for a copy, is read so in slices, each beginning where the last ended. A
/// parser that streams sets `streamed`; the display walks the generated lines of one that does not.
/// Answers 0 on a failure, which the parser has reported.
constexpr UINT VWM_STREAMTEXT = 1059;

struct TextStream {
    using TakeLine = bool (*)(void* context, const TextLine& line);

    TextPosition next = 0;    ///< in: the first position of a line; out: that of the line after the slice
    std::size_t budget = 0;   ///< the slice ends with the first line that ends this many positions on
    TakeLine take = nullptr;  ///< false stops the slice after this line; it must not throw
    void* context = nullptr;
    bool streamed = false;    ///< set by the parser
    bool reachedEnd = false;  ///< set by the parser: behind the slice there is only the closing line
};

struct TxtTEXTINFO;   ///< the display's state
struct WordFILEINFO;  ///< the parser's state

/// Of an archive parser. `path` has kExtractedPathSize bytes: the member's directory on entry, the extracted
/// file on return. Answers 0 on success.
constexpr std::size_t kExtractedPathSize = 1040;
using ExtractMemberProc = int (*)(HWND viewer, const char* document, const char* member, char* path);

/// How the two plug-ins of a viewer window find each other's blocks. The display allocates it with
/// VWR_MEMALLOC and puts it into the pair's slot; the parser frees it, and empties the slot, at VWM_UNLOAD.
/// VWM_SETFONT and a failed request make the parser's blocks anew, so fetch them again after every message.
struct TxtVIEWREC {
    VWRFILEINFO* fileInfo;            ///< set by the display
    TxtTEXTINFO* textInfo;            ///< set by the display
    TxtGENBUFINFO* bufferInfo;        ///< set by the parser
    WordGENTXTBUF* buffer;            ///< set by the parser
    WordFILEINFO* document;           ///< set by the parser
    const Font* userFont;             ///< set by the display: the font chosen for this window, or null
    ExtractMemberProc extractMember;  ///< set by an archive parser
};

/// The property of the viewer window that says the parser's blocks may be used. The display sets it after a
/// load; the parser removes it when a load or a request has failed for good.
constexpr char kTextReadyProperty[] = "3";

}  // namespace tamrel
