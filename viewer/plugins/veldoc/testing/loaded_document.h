#pragma once

#include <optional>
#include <string>

#include "layout/generator.h"
#include "readers/readers.h"

namespace tamrel::veldoc {

class MemorySource final : public ByteSource {
public:
    explicit MemorySource(Bytes bytes) : bytes_(std::move(bytes)) {}

    std::uint32_t length() const override { return static_cast<std::uint32_t>(bytes_.size()); }
    Result<std::size_t> read(std::uint32_t position, ByteSpan into) override;

    std::size_t bytesRead = 0;

private:
    Bytes bytes_;
};

/// Gives every stored object and every graphic a small metafile.
class StubServices final : public ObjectServices {
public:
    void loadStoredPicture(TextObject& object) override;
    void convertGraphic(ByteView graphic, TextObject& object) override;
};

/// A document in memory, on a screen of 60 characters by 10 lines.
class LoadedDocument {
public:
    static constexpr int kCharacterWidth = 10;

    explicit LoadedDocument(Bytes bytes, std::optional<DocumentType> type = {});

    /// These two stop the program when the generator breaks a promise of viewer/text_records.h.
    const std::vector<TextLine>& request(LineRequest kind = LineRequest::kRegenerate,
                                         TextPosition position = 0);
    /// All the lines but the closing one, request by request, with '|' between them.
    std::string text();

    MemorySource source;
    Document document;
    Status status;
    TxtGENBUFINFO info;
    WordGENTXTBUF buffer;
    bool oemText = false;

private:
    std::optional<Generator> generator_;
};

std::string textOf(const TextLine& line);

/// Loads the bytes as a document of this type and, if that works, asks for its lines in every way.
void exerciseDocument(DocumentType type, ByteView bytes);

}  // namespace tamrel::veldoc
