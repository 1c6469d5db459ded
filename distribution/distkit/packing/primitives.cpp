// Writing a file to the disk, or as records into a transfer file.
#include <map>

#include "distkit/packing.h"
#include "packing/new_file.h"
#include "teftfile/transfer_file.h"

namespace tamrel {
namespace {

using distkit::NewFile;

std::map<DlFileHandle, NewFile> diskFiles;

NewFile* findDiskFile(DlFileHandle handle) {
    const auto found = diskFiles.find(handle);
    return found == diskFiles.end() ? nullptr : &found->second;
}

DlStatus packRecord(DL_CONTEXT& context, std::uint16_t type, std::uint16_t subtype, ByteView data) {
    return context.transferFile && context.transferFile->writeRecord(type, subtype, data) == kTFileOk
               ? kDlOk
               : kDlFailed;
}

DlStatus packPath(DL_CONTEXT& context, std::uint16_t type, std::uint16_t attributes, const char* path) {
    return packRecord(context, type, attributes, ByteWriter().terminatedText(path).view());
}

}  // namespace

DlStatus DL_FILEGETATTR(DL_CONTEXT* context, const char* path, std::uint16_t* attributes) {
    if (!path || !attributes || context->has(kDlPacking)) return kDlFailed;
    const Result<FileInfo> info = fileInfo(path);
    if (!info) return kDlFailed;
    *attributes = info->attributes;
    return kDlOk;
}

DlStatus DL_FILESETATTR(DL_CONTEXT* context, const char* path, std::uint16_t attributes) {
    if (!path) return kDlFailed;
    if (context->has(kDlPacking)) return packPath(*context, kPackedAttributes, attributes, path);
    return setReadOnly(path, attributes & attribute::kReadOnly).ok() ? kDlOk : kDlFailed;
}

DlFileHandle DL_FILECREATE(DL_CONTEXT* context, const char* path, std::uint16_t attributes) {
    if (!path) return kDlNoFile;
    if (context->has(kDlPacking)) {
        context->packedLength = 0;
        return packPath(*context, kPackedCreate, attributes, path) == kDlOk ? kDlPackedFile : kDlNoFile;
    }
    Result<NewFile> file = NewFile::create(path, attributes);
    if (!file) return kDlNoFile;
    const DlFileHandle handle = (diskFiles.empty() ? kDlPackedFile : diskFiles.rbegin()->first) + 1;
    diskFiles.emplace(handle, *std::move(file));
    return handle;
}

DlStatus DL_FILECLOSE(DL_CONTEXT* context, DlFileHandle file) {
    if (context->has(kDlPacking)) {
        if (file != kDlPackedFile) return kDlFailed;
        context->packedLength = 0;
        return packRecord(*context, kPackedClose, 0, {});
    }
    auto open = diskFiles.extract(file);
    return open && open.mapped().close() ? kDlOk : kDlFailed;
}

std::uint32_t DL_FILEWRITE(DL_CONTEXT* context, DlFileHandle file, const void* data, std::uint32_t count) {
    if (!data) return 0;
    const ByteView bytes(static_cast<const std::uint8_t*>(data), count);
    if (context->has(kDlPacking)) {
        context->packedLength += count;
        return packRecord(*context, kPackedData, 0, bytes) == kDlOk ? count : 0;
    }
    NewFile* const open = findDiskFile(file);
    return open && open->write(bytes) ? count : 0;
}

std::uint32_t DL_FILELENGTH(DL_CONTEXT* context, DlFileHandle file) {
    if (context->has(kDlPacking)) return context->packedLength;
    NewFile* const open = findDiskFile(file);
    return open ? static_cast<std::uint32_t>(open->length()) : 0;
}

DlStatus DL_FILESETTIME(DL_CONTEXT* context, DlFileHandle file, std::uint16_t subtype,
                        const DL_FILETIME* time) {
    if (!time) return kDlFailed;
    if (context->has(kDlPacking)) return packRecord(*context, kPackedTime, subtype, bytesOf(*time));
    NewFile* const open = findDiskFile(file);
    if (open) open->setTime(*time);
    return open ? kDlOk : kDlFailed;
}

}  // namespace tamrel
