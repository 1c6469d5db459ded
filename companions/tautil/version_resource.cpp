// Finds and reads the version resource of a Windows program. Every offset comes from the file, so every read
// goes through a ByteReader, and a reader that has failed yields nothing.

#include <algorithm>

#include "base/text.h"
#include "tautil/program_header.h"
#include "tautil/program_info.h"

namespace tamrel {
namespace {

constexpr std::uint16_t kVersionResourceType = 16;

// A 16-bit program lists its resources by type, with offsets and lengths in units of a power of two.
ByteView findIn16BitProgram(ByteView program, std::size_t header) {
    constexpr std::size_t kResourceTableField = 36;
    constexpr std::uint16_t kNumberedType = 0x8000;
    constexpr std::size_t kEntrySize = 12;
    constexpr unsigned kMaxShift = 16;

    ByteReader reader(program);
    const std::uint16_t table = reader.seek(header + kResourceTableField).u16();
    const bool isEmpty = table == reader.u16();  // the next table starts at the same place
    const unsigned shift = reader.seek(header + table).u16();
    if (isEmpty || shift > kMaxShift) return {};

    while (const std::uint16_t type = reader.u16()) {
        const std::size_t count = reader.u16();
        reader.skip(4);
        if (type == (kNumberedType | kVersionResourceType) && count > 0)
            return reader.seek(std::size_t{reader.u16()} << shift).rest();
        reader.skip(count * kEntrySize);
    }
    return {};
}

// A 32-bit program keeps them in a tree of type, name and language, and points to them by memory address.
class Program32 {
public:
    Program32(ByteView program, std::size_t header) : program_(program), header_(header) {}

    ByteView findVersionResource() const {
        constexpr std::uint16_t kWideAddressesMagic = 0x20B;
        constexpr std::size_t kResourceAddressField = 112;
        constexpr std::size_t kWideResourceAddressField = 128;

        ByteReader reader(program_);
        const std::size_t optionalHeader = header_ + kFileHeaderSize;
        const bool wide = reader.seek(optionalHeader).u16() == kWideAddressesMagic;
        reader.seek(optionalHeader + (wide ? kWideResourceAddressField : kResourceAddressField));
        const ByteView tree = bytesAt(reader.u32());

        auto node = childOf(tree, 0, kVersionResourceType);
        for (int level = 0; level < 2 && node; ++level) node = childOf(tree, *node, std::nullopt);
        return node ? bytesAt(ByteReader(tree).seek(*node).u32()) : ByteView();
    }

private:
    static constexpr std::size_t kFileHeaderSize = 24;

    // The child of that number, or the first.
    static std::optional<std::uint32_t> childOf(ByteView tree, std::uint32_t directory,
                                                std::optional<std::uint32_t> number) {
        constexpr std::size_t kCountsField = 12;
        constexpr std::uint32_t kSubdirectoryFlag = 0x80000000;
        ByteReader reader(tree);
        const int named = reader.seek(directory + kCountsField).u16();
        for (int count = named + reader.u16(); count > 0 && reader.ok(); --count) {
            const std::uint32_t id = reader.u32();
            const std::uint32_t offset = reader.u32();
            if (reader.ok() && id == number.value_or(id)) return offset & ~kSubdirectoryFlag;
        }
        return std::nullopt;
    }

    // The rest of the file from where the address is loaded from.
    ByteView bytesAt(std::uint32_t address) const {
        constexpr std::size_t kSectionCountField = 6;
        constexpr std::size_t kOptionalHeaderSizeField = 20;
        struct Section {
            char name[8];
            Le32 loadedSize, address, storedSize, offset;
            std::uint8_t rest[16];
        };
        ByteReader reader(program_);
        int count = reader.seek(header_ + kSectionCountField).u16();
        reader.seek(header_ + kFileHeaderSize + reader.seek(header_ + kOptionalHeaderSizeField).u16());
        for (; count > 0 && reader.ok(); --count) {
            const auto section = reader.read<Section>();
            if (address >= section.address && address - section.address < section.storedSize)
                return reader.seek(std::size_t{section.offset} + (address - section.address)).rest();
        }
        return {};
    }

    ByteView program_;
    std::size_t header_;
};

// The resource is a tree of blocks, each with a key, a value and children, all aligned to four bytes. Its
// texts are ANSI in a 16-bit program and UTF-16 in a 32-bit one.
class VersionParser {
public:
    explicit VersionParser(bool wide) : wide_(wide) {}

    std::optional<FileVersionInfo> parse(ByteView resource) {
        constexpr std::uint32_t kFixedInfoSignature = 0xFEEF04BD;
        ByteReader reader(resource);
        const auto root = nextBlock(reader);
        if (!root || root->key != "VS_VERSION_INFO") return std::nullopt;

        ByteReader fixed(root->rest);
        if (fixed.u32() != kFixedInfoSignature) return std::nullopt;
        FileVersionInfo info{.version = fixed.skip(4).u32()};
        if (!fixed.ok()) return std::nullopt;

        for (const Block& part : childrenOf(*root))
            if (part.key == "StringFileInfo")
                for (const Block& language : childrenOf(part)) takeTexts(language, info);
        return info;
    }

private:
    struct Block {
        std::string key;
        std::size_t valueSize;
        ByteView rest;  // the value, then the children
    };

    static void align(ByteReader& reader) {
        reader.skip(std::min(-reader.position() % 4, reader.remaining()));
    }

    std::string readText(ByteReader& reader) const {
        std::string text;
        while (!reader.atEnd()) {
            const char16_t character = wide_ ? reader.u16() : reader.u8();
            if (character == 0) break;
            text += wide_ ? unicodeToAnsi(character).value_or('?') : static_cast<char>(character);
        }
        return text;
    }

    std::optional<Block> nextBlock(ByteReader& outer) const {
        const std::size_t start = outer.position();
        const std::size_t size = outer.u16();
        ByteReader reader(outer.seek(start).bytes(size));
        align(outer);

        Block block{.valueSize = reader.skip(2).u16()};
        if (wide_) reader.skip(2);  // whether the value is text
        block.key = readText(reader);
        align(reader);
        block.rest = reader.rest();
        return reader.ok() ? std::optional(block) : std::nullopt;
    }

    std::vector<Block> childrenOf(const Block& parent) const {
        ByteReader reader(parent.rest);
        align(reader.skip(parent.valueSize));
        std::vector<Block> children;
        while (auto child = nextBlock(reader)) children.push_back(std::move(*child));
        return children;
    }

    // The first language that has a text gives it.
    void takeTexts(const Block& language, FileVersionInfo& info) const {
        for (const Block& entry : childrenOf(language)) {
            ByteReader value(entry.rest);
            if (entry.key == "FileDescription" && info.description.empty())
                info.description = readText(value);
            if (entry.key == "CompanyName" && info.company.empty()) info.company = readText(value);
        }
    }

    bool wide_;
};

}  // namespace

std::optional<FileVersionInfo> TaUtil_GetFileVersionInfo(ByteView program) {
    const auto header = tautil::findNewHeader(program);
    if (header && header->signature == "NE")
        return VersionParser(false).parse(findIn16BitProgram(program, header->offset));
    if (header && header->signature == "PE")
        return VersionParser(true).parse(Program32(program, header->offset).findVersionResource());
    return std::nullopt;
}

}  // namespace tamrel
