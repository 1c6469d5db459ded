// Finding the contents of embedded objects: in packages, and in the storages of a compound file.

#include <algorithm>

#include "base/bytes.h"
#include "base/text.h"
#include "open_files.h"
#include "viewer/ole.h"
#include "viewer/viewer.h"

namespace tamrel {
namespace viewer {
namespace {

constexpr char kNativeStream[] = "\x01Ole10Native";
constexpr std::uint32_t kNativeStreamHead = 4;  // its length

// A package's head:
//     word    its kind
//     text    the label, NUL-terminated
//     text    the path of its source
//     dword   flags
//     dword   a length, and so many bytes: the packaged file's path
//     dword   the length of the contents, which follow
constexpr std::size_t kLongestPackageText = 1024;
constexpr std::size_t kLongestPackageHead = 2 + 3 * kLongestPackageText + 3 * 4;

bool isPackage(const VWROLEOBJECT& object) {
    return equalIgnoringCase(object.className, "Package");
}

ViewerStatus parsePackageHead(ByteView head, VWROLEOBJECT& object) {
    ByteReader reader(head);
    const std::string_view label = reader.skip(2).terminatedText();
    reader.terminatedText();
    const std::uint32_t pathLength = reader.skip(4).u32();
    const ByteView path = reader.bytes(pathLength <= kLongestPackageText ? pathLength : 0);
    const std::uint32_t contentsLength = reader.u32();
    if (!reader.ok()) return kCannotReadFile;

    if (const std::size_t dot = label.find('.'); dot != std::string_view::npos)
        object.packageExtension = label.substr(dot);
    if (!path.empty() && path.back() == 0) object.packagePath = ByteReader(path).terminatedText();
    object.dataPosition += static_cast<std::uint32_t>(reader.position());
    object.packageLength = contentsLength;
    return kOk;
}

// As much of the range as the stream has.
Bytes readUpTo(const compound::Stream& stream, std::uint64_t offset, std::uint64_t length) {
    Bytes bytes(offset < stream.size() ? std::min(length, stream.size() - offset) : 0);
    bytes.resize(stream.readAt(offset, bytes));
    return bytes;
}

ViewerStatus readPackageHead(const compound::Stream& stream, VWROLEOBJECT& object) {
    return parsePackageHead(readUpTo(stream, object.dataPosition, kLongestPackageHead), object);
}

ViewerStatus readPackageHead(VWRFILEINFO& document, VWROLEOBJECT& object) {
    const VWRSTREAMBLOCK* block = blockOf(&document.streamBlock);
    if (block && block->stream) return readPackageHead(block->stream->content, object);

    ScopedFile file(nullptr, document.path, OF_READ, &document.openResult);
    if (!file || !file.seek(object.dataPosition)) return kCannotAccessFile;
    Bytes head(kLongestPackageHead);
    head.resize(file.read(head.data(), kLongestPackageHead));
    return parsePackageHead(head, object);
}

void findContentsStream(const compound::Storage& storage, VWROLEOBJECT& object) {
    if (const auto native = storage.stream(kNativeStream); native && !object.className.empty()) {
        object.storage->contentsStream = kNativeStream;
        object.dataPosition = kNativeStreamHead;
        if (isPackage(object)) readPackageHead(*native, object);
        return;
    }
    // The streams that OLE keeps for itself begin with a control character.
    for (const std::string& name : storage.streamNames()) {
        if (static_cast<unsigned char>(name[0]) <= ' ') continue;
        object.storage->contentsStream = name;
        object.dataPosition = 0;
        return;
    }
}

void readStoredObject(VWROLEOBJECT& object) {
    VWROLESTORAGE& request = *object.storage;
    request.partOne.clear();
    request.partTwo.clear();
    request.contentsStream.clear();
    const VWRSTREAMBLOCK* block = object.fileInfo ? blockOf(&object.fileInfo->streamBlock) : nullptr;
    const std::vector<std::string> names = split(request.path, '\\');
    if (!block || !block->storage || names.empty()) return;

    std::optional<compound::Storage> storage = block->storage->root;
    for (std::size_t depth = 0; depth + 1 < names.size(); ++depth)
        if (!(storage = storage->storage(names[depth]))) return;

    if (const auto stream = names.back().empty() ? std::nullopt : storage->stream(names.back())) {
        request.partOne = readUpTo(*stream, request.partOneOffset, request.partOneLength);
        if (request.partOne.size() != request.partOneLength) request.partOne.clear();
        request.partTwo = readUpTo(*stream, request.partTwoOffset, stream->size());
    }
    findContentsStream(*storage, object);
}

}  // namespace
}  // namespace viewer

ViewerStatus VWROLEPACKAGECHK(VWROLEOBJECT* object) {
    if (!object || !viewer::isPackage(*object)) return viewer::kOk;
    return object->fileInfo ? viewer::readPackageHead(*object->fileInfo, *object) : viewer::kCannotAccessFile;
}

int VWREXTENDEDSERVICES(HWND, std::uint16_t service, std::uint16_t, void* record) {
    if (service == kServiceSelectionDialog && record) {
        *static_cast<WNDPROC*>(record) = VWRPARSERSELDLGPROC;
        return 0;
    }
    if (service == kServiceReadObject && record) {
        auto* object = static_cast<VWROLEOBJECT*>(record);
        if (object->storage) viewer::readStoredObject(*object);
    }
    // The start and the end of a plug-in's work need nothing done.
    return -1;
}

}  // namespace tamrel
