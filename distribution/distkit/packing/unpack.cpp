// Unpacking a transfer file, which comes from another site and is not trusted; and removing what it brought.
#include "distkit/steps.h"
#include "packing/new_file.h"
#include "packing/request.h"
#include "teftfile/transfer_file.h"

namespace tamrel {
namespace {

using namespace distkit;

/// Applies the records of packed files. Each call answers false when it cannot.
class Unpacker {
public:
    explicit Unpacker(std::string directory) : directory_(std::move(directory)) {}

    bool isInsideFile() const { return file_.has_value(); }

    bool apply(const TFileRecordHeader& record, ByteView data) {
        switch (record.type) {
        case kPackedAttributes: return !file_ && setAttributes(data, record.subtype);
        case kPackedCreate: return !file_ && create(data, record.subtype);
        case kPackedData: return file_ && file_->write(data);
        case kPackedTime: return file_ && setTime(data);
        default: return file_ && close();
        }
    }

private:
    /// Only plain names may lead to it, and none of them may be a link.
    std::optional<std::string> targetOf(ByteView data) const {
        ByteReader reader(data);
        std::string_view relative = reader.terminatedText();
        if (relative.starts_with('\\')) relative.remove_prefix(1);
        if (!reader.ok() || relative.empty()) return std::nullopt;

        std::string target = directory_;
        for (const std::string& name : split(relative, '\\')) {
            target = joinPath(target, name);
            if (!isValidFileName(name) || target.size() > kMaxPathLength ||
                fileInfo(target).valueOr({}).isLink)
                return std::nullopt;
        }
        return target;
    }

    /// The first such record of a file comes before the file exists.
    bool setAttributes(ByteView data, std::uint16_t attributes) {
        const std::optional<std::string> target = targetOf(data);
        if (target) setReadOnly(*target, attributes & attribute::kReadOnly).ignore();
        return target.has_value();
    }

    bool create(ByteView data, std::uint16_t attributes) {
        const std::optional<std::string> target = targetOf(data);
        if (!target || !createDirectories(directoryOf(*target)).ok()) return false;
        Result<NewFile> file = NewFile::create(*target, attributes);
        if (file) file_.emplace(*std::move(file));
        return isInsideFile();
    }

    bool setTime(ByteView data) {
        if (data.size() != sizeof(DL_FILETIME)) return false;
        file_->setTime(ByteReader(data).read<DL_FILETIME>());
        return true;
    }

    bool close() {
        const bool closed = file_->close();
        file_.reset();
        return closed;
    }

    const std::string directory_;
    std::optional<NewFile> file_;
};

bool isOfPackedFile(const TFileRecordHeader& record) {
    return record.type >= kPackedAttributes && record.type <= kPackedTime;
}

bool namesDirectory(const DL_TFILEREQUEST* request) {
    return isValid(request) && !textOf(request->directory).empty();
}

}  // namespace

DlStatus DL_COPYFILESFROMTFILE(DL_TFILEREQUEST* request) {
    if (!namesDirectory(request) || !request->file) return kDlBadRequest;
    const Result<std::string> directory = fullPath(request->directory);
    if (!directory) return kDlUnpackFailed;

    Unpacker unpacker(*directory);
    TFileRecordHeader record;
    Bytes data;
    do {
        if (const TFileStatus status = request->file->readHeader(record);
            status != kTFileOk && status != kTFileEnd)
            return status;
        if (!isOfPackedFile(record)) return unpacker.isInsideFile() ? kDlUnpackFailed : kDlOk;
        if (const TFileStatus status = request->file->readWholeRecord(record, data)) return status;
        if (!unpacker.apply(record, data)) return kDlUnpackFailed;
    } while (goesOn(*request));
    return kDlOk;
}

DlStatus DL_DELETEFILESFROMDIR(DL_TFILEREQUEST* request) {
    constexpr std::uint16_t kEverything =
        attribute::kReadOnly | attribute::kHidden | attribute::kSystem | attribute::kDirectory;
    if (!namesDirectory(request)) return kDlBadRequest;
    return DL_ENUMDIREX(request->directory, "*.*", kEverything, 1, 0, DL_DELETEDIRCB, request);
}

int DL_DELETEDIRCB(const char* path, std::uint16_t attributes, void* request) {
    (attributes == attribute::kDirectory ? removeDirectory(path) : deleteFile(path)).ignore();
    return goesOn(*static_cast<DL_TFILEREQUEST*>(request));
}

}  // namespace tamrel
