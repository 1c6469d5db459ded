#include "wordperfect/wordperfect_reader.h"

#include <algorithm>
#include <initializer_list>

#include "base/text.h"
#include "document/object_description.h"
#include "wordperfect/codes.h"
#include "wordperfect/packets.h"

namespace tamrel::veldoc {
namespace wordperfect {
namespace {

enum FixedCode : std::uint8_t {
    kTabOrCentre = 193,
    kIndent = 194,
    kAttributeOn = 195,
    kAttributeOff = 196,
    kEndOfIndent = 198,
    kHideText = 241,
    kNewAttributeOn = 242,
    kNewAttributeOff = 243,
};

/// A variable-length code and its subcode, as a word.
enum VariableCode : std::uint16_t {
    kMargins = 0x01D0,
    kTabStops = 0x04D0,
    kVerticalMargins = 0x05D0,
    kJustification = 0x06D0,
    kFontChange = 0x01D1,
    kFigure = 0x00DA,
};

/// Variable-length codes that begin a table cell (subcode 0), or else begin a row or end the table.
constexpr std::uint8_t kTableAtLineEnd = 220;
constexpr std::uint8_t kTableAtPageEnd = 221;

enum Attribute : std::uint8_t {
    kLastSize = 4,
    kItalic = 8,
    kDoubleUnderline = 11,
    kBold = 12,
    kStrikeOut = 13,
    kUnderline = 14,
};

// Format flags of a piece that a break code ends, besides kLineEndsParagraph.
constexpr std::uint16_t kEndsPage = 0x0008;
constexpr std::uint16_t kEndsLine = 0x0010;

constexpr int kMetafileMappingMode = 8;
constexpr std::string_view kDefaultFace = "Courier New";

constexpr bool isVariableCode(std::uint8_t byte) {
    return byte >= 208 && byte <= 239;
}

constexpr std::size_t fixedCodeSize(std::uint8_t code) {
    constexpr std::uint8_t kFrom193[] = {9, 11, 3, 3, 5, 6, 7};
    constexpr std::uint8_t kFrom241[] = {5, 3, 3, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8};
    if (code >= 241) return kFrom241[code - 241];
    return code >= 193 && code <= 199 ? kFrom193[code - 193] : 1;
}

void setFace(std::string_view face, Font& font) {
    const auto mentions = [&](std::initializer_list<std::string_view> names) {
        return std::ranges::any_of(names, [&](std::string_view name) {
            return findIgnoringCase(face, name) != std::string_view::npos;
        });
    };
    font.setFace(face);
    font.pitchAndFamily = mentions({"times", "ms serif", "roman"})      ? FF_ROMAN
                          : mentions({"helv", "univers", "sans serif"}) ? FF_SWISS
                          : mentions({"courier"})                       ? FF_MODERN
                                                                        : 0;
}

class DocumentArea {
public:
    DocumentArea(ByteSource& source, const WordPerfectPrefix& prefix, Packets& packets,
                 ObjectServices& services, Document& document)
        : source_(source), prefix_(prefix), packets_(packets), services_(services), document_(document) {
        const std::string_view first = packets.firstFace();
        defaultFont_.height = fontHeight(10);
        setFace(startsWithIgnoringCase(kDefaultFace, first) ? kDefaultFace : first, defaultFont_);
        font_ = defaultFont_;
    }

    void read(ByteView area) {
        while (offset_ < area.size()) {
            const ByteView rest = area.subspan(offset_);
            const std::uint8_t byte = rest[0];
            std::size_t size = 1;
            if (beginsExtendedCharacter(byte)) {
                size = std::min<std::size_t>(kExtendedCharacterSize, rest.size());
                addText(size);
            } else if ((byte >= ' ' && byte <= kSoftSpace) || byte == kHardSpace || byte == kHyphen) {
                addText(size);
            } else {
                const std::uint16_t flags = breakFlags(rest);
                if (flags != 0) addBreak(flags, wordAt(rest, 0));
                if (flags == 0 || byte == kPageFormat) size = applyCode(rest);
            }
            offset_ += size;
        }
        endStretch();
    }

private:
    bool isNewFormat() const { return prefix_.majorVersion >= 2; }

    /// 0 unless the bytes begin with a break code.
    std::uint16_t breakFlags(ByteView rest) const {
        const std::uint8_t byte = rest[0];
        if (byte == kHardReturn || byte == kHardLineEnd || wordAt(rest, 0) == kTabStops)
            return kLineEndsParagraph;
        if (byte == kSoftPage || byte == kHardPage) return kEndsPage;
        if (byte == kSoftReturn || byte == kPageFormat) return kEndsLine;
        if (isNewFormat()) return endsLine(byte) && byte >= 180 ? kEndsLine : 0;
        if (byte == kHardReturnAtPageEnd) return kLineEndsParagraph;
        return byte == 148 || isHyphenAtLineEnd(byte) || (endsLine(byte) && byte < 180) ? kEndsLine : 0;
    }

    void addText(std::size_t size) {
        if (hidden_) return;
        if (pendingSize_ == 0) pendingOffset_ = offset_;
        pendingSize_ += size;
        afterText_ = true;
        afterBreak_ = false;
    }

    void addBreak(std::uint16_t flags, std::uint16_t code) {
        if (hidden_) return;
        addText(1);
        afterBreak_ = true;
        format_.flags |= flags;
        endStretch();
        if (flags == kLineEndsParagraph) format_.justification = Justification::kLeft;
        if (code == kMargins) format_.flags = kLineBeginsParagraph;
    }

    void endStretch() {
        if (pendingSize_ == 0) return;
        addPiece(pendingOffset_, std::exchange(pendingSize_, 0), format_);
        passFlagsOn();
    }

    void passFlagsOn() {
        format_.flags = format_.flags & kEndsPage            ? kLineAfterPageBreak
                        : format_.flags & kLineEndsParagraph ? kLineBeginsParagraph
                                                             : 0;
    }

    /// Tabs, indents and table cells are codes, not text. Without a character in their place, the words on
    /// either side would run together.
    void separateText(ByteView code) {
        if (afterBreak_ || hidden_ || isNewFormat()) return;
        const bool inTable = code[0] == kTableAtLineEnd || code[0] == kTableAtPageEnd;
        if (!inTable && code[0] != kTabOrCentre && code[0] != kIndent) return;

        const bool endsRow = inTable && code[1] != 0;
        if (endsRow) format_.flags |= kLineEndsParagraph;
        document_.pieces.appendStandIn(endsRow ? kHardReturn : '\t', document_.formats.enter(format_, font_));
        passFlagsOn();
        afterBreak_ = endsRow;
    }

    void addPiece(std::size_t offset, std::size_t size, const TextFormat& format) {
        document_.pieces.append(static_cast<std::uint32_t>(prefix_.documentArea + offset),
                                static_cast<std::uint32_t>(size), document_.formats.enter(format, font_));
    }

    /// Answers the code's size. Codes that follow each other add up; one behind text starts afresh.
    std::size_t applyCode(ByteView rest) {
        endStretch();
        if (std::exchange(afterText_, false)) {
            if (!afterBreak_) {
                format_ = {};
                font_ = defaultFont_;
            }
            format_.leftIndent = leftIndent_;
            format_.secondIndent = 0;
        }

        const bool variable = isVariableCode(rest[0]);
        const std::size_t size =
            variable ? std::max(wordAt(rest, 2) + (isNewFormat() ? 0 : 4), 4) : fixedCodeSize(rest[0]);
        if (size > rest.size()) return rest.size();
        separateText(rest.first(size));
        if (variable)
            applyVariableCode(rest.first(size));
        else
            applyFixedCode(rest.first(size));
        return size;
    }

    void applyFixedCode(ByteView code) {
        switch (code[0]) {
        case kTabOrCentre:
            if (code[1] & 0x40) format_.justification = Justification::kCentre;
            break;
        case kIndent:
            if (code[1] & 0x80) break;
            if (afterBreak_)
                format_.leftIndent = leftIndent_ = wordAt(code, 4) / 120;
            else
                format_.secondIndent = wordAt(code, 4) / 120;
            break;
        case kEndOfIndent: format_.leftIndent = leftIndent_ = 0; break;
        case kAttributeOn:
        case kNewAttributeOn: setAttribute(code[1], true); break;
        case kAttributeOff:
        case kNewAttributeOff: setAttribute(code[1], false); break;
        case kHideText: hidden_ = code[1] == 0; break;
        }
    }

    void setAttribute(std::uint8_t attribute, bool on) {
        constexpr int kPoints[kLastSize + 1] = {21, 17, 13, 9, 5};
        if (attribute <= kLastSize) font_.height = on ? fontHeight(kPoints[attribute]) : defaultFont_.height;
        if (attribute == kItalic) font_.italic = on;
        if (attribute == kUnderline || attribute == kDoubleUnderline) font_.underline = on;
        if (attribute == kBold) font_.weight = on ? FW_BOLD : FW_NORMAL;
        if (attribute == kStrikeOut) font_.strikeOut = on;
    }

    void applyVariableCode(ByteView code) {
        switch (wordAt(code, 0)) {
        case kFontChange:
            if (const int points = wordAt(code, 32) / 50; points != 0) font_.height = fontHeight(points);
            if (const auto face = packets_.face(byteAt(code, 29)); !face.empty()) setFace(face, font_);
            break;
        case kVerticalMargins: verticalReference_ = wordAt(code, 8); break;
        case kJustification: justify(byteAt(code, 5)); break;
        case kFigure: addFigure(code); break;
        }
    }

    void justify(std::uint8_t mode) {
        if (mode == 0) format_.justification = Justification::kLeft;
        if (format_.justification != Justification::kLeft) return;
        if (mode == 2) format_.justification = Justification::kCentre;
        if (mode == 3) format_.justification = Justification::kRight;
    }

    void addFigure(ByteView code) {
        TextObject object;
        placeFigure(code, object);
        if (const Bytes graphic = packets_.takeNextGraphic(source_); !graphic.empty())
            services_.convertGraphic(graphic, object);

        TextFormat format = format_;
        if (object.bitmap || object.metafile) {
            if (object.metafile) object.mappingMode = kMetafileMappingMode;
            if (const auto description = packets_.findBoxDescription(textAt(code, 53)))
                readOle1Description(source_, *description, services_, object);
            format.object = &document_.objects.emplace_back(std::move(object));
        }
        addPiece(offset_, 1, format);
    }

    void placeFigure(ByteView code, TextObject& object) const {
        const std::uint8_t options = byteAt(code, 6);
        const std::uint8_t sizing = byteAt(code, 7);
        object.placement = (options & 0x1C) << 2;
        if ((options & 3) == 0) object.placement |= kObjectAnchoredToLine;
        if ((options & 3) == 1) object.placement |= kObjectAnchoredToPage;
        if (!(sizing & 0x10)) object.placement |= kObjectUsesBoxHeight;
        if (!(sizing & 0x20)) object.placement |= kObjectUsesBoxWidth;

        object.box = {wordAt(code, 8) / 13, wordAt(code, 10) / 13};
        object.width = object.box.cx;
        object.height = object.box.cy;
        object.boxPosition = {wordAt(code, 12) / 13, (wordAt(code, 14) - verticalReference_) / 12};
    }

    ByteSource& source_;
    const WordPerfectPrefix& prefix_;
    Packets& packets_;
    ObjectServices& services_;
    Document& document_;

    Font defaultFont_;
    Font font_;
    TextFormat format_;
    int leftIndent_ = 0;
    int verticalReference_ = 1200;

    std::size_t offset_ = 0;
    std::size_t pendingOffset_ = 0;
    std::size_t pendingSize_ = 0;
    bool afterText_ = false;  ///< No code has come since the last text.
    bool afterBreak_ = true;  ///< The last text, if any, was a break code.
    bool hidden_ = false;
};

}  // namespace
}  // namespace wordperfect

std::optional<WordPerfectPrefix> WordPerfectPrefix::parse(ByteView header, std::uint32_t fileLength) {
    const WordPerfectPrefix prefix{dwordAt(header, 4), byteAt(header, 10),
                                   std::max<std::uint32_t>(wordAt(header, 14), kSize)};
    if (prefix.documentArea < kSize || prefix.documentArea >= fileLength) return std::nullopt;
    return prefix;
}

Status readWordPerfect(ByteSource& source, const WordPerfectPrefix& prefix, ObjectServices& services,
                       Document& document) {
    wordperfect::Packets packets;
    TAMREL_TRY(packets.load(source, prefix.index));
    TAMREL_ASSIGN(const Bytes area,
                  source.readExactly(prefix.documentArea, source.length() - prefix.documentArea));
    wordperfect::DocumentArea(source, prefix, packets, services, document).read(area);
    return {};
}

}  // namespace tamrel::veldoc
