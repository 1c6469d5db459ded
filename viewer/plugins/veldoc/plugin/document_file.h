#pragma once

#include "document/byte_source.h"
#include "document/document_type.h"
#include "viewer/file_services.h"

namespace tamrel::veldoc {

/// A document's bytes through the engine's file services, open for as long as this object lives.
class DocumentFile final : public ByteSource {
public:
    /// Opens that stream of a compound file, or without a name the file itself.
    DocumentFile(StreamHolder holder, const char* path, const char* streamName, OFSTRUCT* result = nullptr);

    /// kOpenFailure or kSeekFailure if the file cannot be used.
    Status status() const;

    std::uint32_t length() const override;
    Result<std::size_t> read(std::uint32_t position, ByteSpan into) override;

private:
    viewer::ScopedFile file_;
    std::int64_t length_;
};

/// kFileNotFound for a missing file, and kOpenFailure for an empty one.
Result<DocumentType> detectFile(StreamHolder holder, const char* path, OFSTRUCT& result);

}  // namespace tamrel::veldoc
