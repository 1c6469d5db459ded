#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "base/export.h"
#include "base/file.h"

namespace tamrel {

/// Callers pass these on as numbers.
enum TFileStatus : std::uint16_t {
    kTFileOk = 0,
    kTFileCannotOpen = 257,
    kTFileBufferTooSmall = 258,
    kTFileBadFormat = 259,  ///< no transfer file, one of another tag, or a damaged one
    kTFileReadFailed = 260,
    kTFileWriteFailed = 261,
    kTFileEnd = 262,
    kTFileBadArgument = 263,  ///< also a file that is not open
};

/// An ordinary record without data, by which writers mark the end of a batch. Readers skip it.
inline constexpr std::uint16_t kTFileEndMark = 0xFF01;
/// Not stored: the type that a reader is given, with kTFileEnd, behind the last record.
inline constexpr std::uint16_t kTFileEndOfFile = 0xFF02;

inline constexpr std::uint32_t kTFileFirstRecord = 174;

struct TFileRecordHeader {
    std::uint16_t type = 0;
    std::uint16_t subtype = 0;
    std::uint32_t length = 0;    ///< of the data
    std::uint32_t position = 0;  ///< of the record, for setPosition, rewriteRecord and deleteRecord
};

/// A file of typed records under a three-letter tag, in which data travels between sites (the TFile_ calls;
/// docs/formats/transfer-file.md). The object has a current position, at a record or at the end; a call that
/// fails leaves it there. Deleted records are invisible. Several objects may have one file open: each sees at
/// once what the others append, and an append that is interrupted leaves no trace.
class TAMREL_API TransferFile {
public:
    TransferFile();
    TransferFile(TransferFile&&) noexcept;
    TransferFile& operator=(TransferFile&&) noexcept;
    ~TransferFile();

    /// Both close what was open and stand at the first record. `create` replaces an existing file.
    [[nodiscard]] TFileStatus create(std::string_view path, std::string_view tag);
    [[nodiscard]] TFileStatus open(std::string_view path, std::string_view tag,
                                   Access access = Access::kReadWrite);
    void close();
    bool isOpen() const { return storage_ != nullptr; }

    /// Looks at the current record without consuming it.
    [[nodiscard]] TFileStatus readHeader(TFileRecordHeader& header);

    /// Reads the current record into the start of `buffer` and moves past it. With kTFileBufferTooSmall the
    /// header tells the length that is needed.
    [[nodiscard]] TFileStatus readRecord(TFileRecordHeader& header, std::span<std::uint8_t> buffer);
    /// The same into a vector, which takes the record's length.
    [[nodiscard]] TFileStatus readWholeRecord(TFileRecordHeader& header, std::vector<std::uint8_t>& data);

    [[nodiscard]] TFileStatus skipRecord();
    /// Steps back to the record before the current position; kTFileEnd when there is none.
    [[nodiscard]] TFileStatus previousRecord();

    std::uint32_t position() const { return position_; }
    /// `position` is one that position() or a header gave.
    [[nodiscard]] TFileStatus setPosition(std::uint32_t position);
    void rewind() { position_ = kTFileFirstRecord; }
    [[nodiscard]] TFileStatus seekEnd();

    /// Appends a record, wherever the current position is, and stands behind it. `writtenAt` receives its
    /// position.
    [[nodiscard]] TFileStatus writeRecord(std::uint16_t type, std::uint16_t subtype,
                                          std::span<const std::uint8_t> data,
                                          std::uint32_t* writtenAt = nullptr);

    /// These two name their record and keep the current position. A record keeps its length.
    [[nodiscard]] TFileStatus rewriteRecord(std::uint32_t position, std::uint16_t type, std::uint16_t subtype,
                                            std::span<const std::uint8_t> data);
    [[nodiscard]] TFileStatus deleteRecord(std::uint32_t position);

private:
    class Storage;

    std::unique_ptr<Storage> storage_;
    std::uint32_t position_ = kTFileFirstRecord;
};

}  // namespace tamrel
