// The smallest Windows programs that carry a version resource.
#pragma once

#include <initializer_list>

#include "base/bytes.h"
#include "tautil/program_info.h"

namespace tamrel {

class SampleProgram {
public:
    static constexpr std::uint32_t kChecksum = 0x1234ABCD;

    static Bytes windows16(const FileVersionInfo& info) {
        ByteWriter file = headers("NE");
        file.writeAt(kHeader + 36, std::uint16_t{64})
            .writeAt(kHeader + 54, std::uint8_t{2})
            .padTo(kHeader + 64);
        file.u16(4);                                 // offsets count in units of 16
        file.u16(0x8003).u16(1).zeros(4 + 12);       // an icon
        file.u16(0x8010).u16(1).zeros(4).u16(0x20);  // the version
        return file.padTo(0x200).bytes(SampleProgram(false).resource(info)).take();
    }

    static Bytes windows32(const FileVersionInfo& info) {
        constexpr std::uint32_t kAddress = 0x3000;
        constexpr std::uint32_t kSubdirectory = 0x80000000;
        ByteWriter file = headers("PE");
        file.writeAt(kHeader + 6, std::uint16_t{1}).writeAt(kHeader + 20, std::uint16_t{224});
        file.writeAt(kHeader + 24 + 112, kAddress).padTo(kHeader + 24 + 224);
        file.zeros(12).u32(kAddress).u32(0x1000).u32(0x200).padTo(0x200);  // the one section
        file.zeros(14).u16(1).u32(16).u32(kSubdirectory | 24);             // type
        file.zeros(14).u16(1).u32(1).u32(kSubdirectory | 48);              // name
        file.zeros(14).u16(1).u32(0x409).u32(72);                          // language
        file.u32(kAddress + 88).zeros(12);
        return file.bytes(SampleProgram(true).resource(info)).take();
    }

private:
    static constexpr std::uint32_t kHeader = 64;

    explicit SampleProgram(bool wide) : wide_(wide) {}

    static ByteWriter headers(std::string_view signature) {
        ByteWriter file;
        file.text("MZ").padTo(60).u32(kHeader).text(signature).zeros(6).u32(kChecksum);
        return file;
    }

    static void align(ByteWriter& writer) { writer.zeros(-writer.size() % 4); }

    Bytes text(std::string_view ansi) const {
        ByteWriter writer;
        for (const char character : std::string(ansi) + '\0') writer.u8(character).zeros(wide_ ? 1 : 0);
        return writer.take();
    }

    Bytes block(std::string_view key, const Bytes& value, std::initializer_list<Bytes> children = {}) const {
        ByteWriter writer;
        writer.u16(0).u16(static_cast<std::uint16_t>(value.size())).zeros(wide_ ? 2 : 0);
        align(writer.bytes(text(key)));
        writer.bytes(value);
        for (const Bytes& child : children) {
            align(writer);
            writer.bytes(child);
        }
        return writer.writeAt(0, static_cast<std::uint16_t>(writer.size())).take();
    }

    Bytes resource(const FileVersionInfo& info) const {
        const Bytes fixed = ByteWriter().u32(0xFEEF04BD).u32(0x10000).u32(info.version).padTo(52).take();
        const Bytes language = block(
            "040904E4", {},
            {block("CompanyName", text(info.company)), block("FileDescription", text(info.description))});
        return block("VS_VERSION_INFO", fixed, {block("StringFileInfo", {}, {language})});
    }

    bool wide_;
};

}  // namespace tamrel
