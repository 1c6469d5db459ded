/*
 * Opens a file or one of its streams through the engine, reads it, and finds out a document's
 * type. detectFile works with two short-lived DocumentFile objects, one for the header and one to
 * try for a Word stream.
 */
#include "plugin/document_file.h"

#include <algorithm>

namespace tamrel::veldoc {
namespace {

/// Positions have 32 bits, and some room is left for looking ahead. A longer file is shown up to here.
constexpr std::int64_t kMaxLength = 0xFFF00000;

StreamHolder withStream(StreamHolder holder, const char* streamName) {
    if (holder && *holder) (*holder)->streamName = streamName;
    return holder;
}

}  // namespace

DocumentFile::DocumentFile(StreamHolder holder, const char* path, const char* streamName, OFSTRUCT* result)
    : file_(withStream(holder, streamName), path, OF_READ, result), length_(file_ ? file_.length() : -1) {
    withStream(holder, nullptr);  // a failed open leaves the name behind
}

Status DocumentFile::status() const {
    if (!file_) return kOpenFailure;
    return length_ < 0 ? Status(kSeekFailure) : Status();
}

std::uint32_t DocumentFile::length() const {
    return static_cast<std::uint32_t>(std::clamp<std::int64_t>(length_, 0, kMaxLength));
}

Result<std::size_t> DocumentFile::read(std::uint32_t position, ByteSpan into) {
    if (!file_.seek(position)) return kSeekFailure;
    const std::size_t count = file_.read(into.data(), static_cast<std::uint32_t>(into.size()));
    // Fewer bytes are an error only where the file should hold them all: 64 bytes asked for at 80
    // of a 100-byte file give 20.
    if (count < into.size() && holds(position, into.size())) return kReadFailure;
    return count;
}

Result<DocumentType> detectFile(StreamHolder holder, const char* path, OFSTRUCT& result) {
    Bytes header;
    {
        DocumentFile file(holder, path, nullptr, &result);
        // status() gives kOpenFailure for every failed open, so a missing file has to be told
        // apart first.
        if (!file.status().ok() && result.notFound()) return Error::kFileNotFound;
        TAMREL_TRY(file.status());
        if (file.length() == 0) return kOpenFailure;
        TAMREL_ASSIGN(header, file.readUpTo(0, kHeaderSize));
    }

    VWRSTREAMBLOCK block;
    VWRSTREAMBLOCK* const blockAddress = &block;
    // A Word stream that opens decides the type, whatever the header says.
    if (DocumentFile(&blockAddress, path, kWordStream).status().ok()) return DOCTYPE_WINWORD6;
    return DetectDocumentFormat(header);
}

}  // namespace tamrel::veldoc
