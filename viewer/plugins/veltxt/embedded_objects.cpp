#include "embedded_objects.h"

#include <new>

#include "base/bytes.h"
#include "base/path.h"
#include "viewer/ole.h"
#include "viewer/plugin.h"
#include "viewer/report.h"
#include "viewer_frame/viewer_frame.h"

namespace tamrel::veltxt {
namespace {

using namespace viewer;

// The viewer program answers to whichever viewer window it has made, so this is one for all windows.
struct OpenedObject {
    const TextView* view = nullptr;
    ObjectIndex index = 0;
    std::string fileName;
} lastOpened;

VWROLEOBJECT recordOf(const TextView& view, const TextObject& object) {
    return {.fileInfo = view.fileInfo(),
            .className = object.className,
            .linkSource = object.linkedFile,
            .item = object.item,
            .shortenItem = !object.packageExtension.empty(),
            .flags =
                object.metafile || object.mappingMode != 0 ? VWROLEOBJECT::kMetafile : VWROLEOBJECT::kBitmap};
}

// A file to show, or what went wrong and with which file.
struct Outcome {
    std::string path;
    ViewerStatus status = kOk;
};

Outcome followLink(const VWRFILEINFO& document, const std::string& link) {
    const std::optional<std::string> found = findLinkedFile(document.path, link);
    return found ? Outcome{*found} : Outcome{link, kCannotOpenFile};
}

struct Contents {
    Bytes bytes;
    std::string extension;
};

ViewerStatus readFromStorage(VWRFILEINFO& document, const TextObject& object, Contents& contents) {
    document.streamBlock->streamName = kStorageOnly;
    const ScopedFile file(&document.streamBlock, document.path);
    document.streamBlock->streamName = nullptr;
    if (!file) return kCannotOpenFile;

    // Once to learn which stream holds the contents, and once to read that.
    VWROLESTORAGE storage{.path = object.storageName};
    VWROLEOBJECT record{.fileInfo = &document, .className = object.className, .storage = &storage};
    VWREXTENDEDSERVICES(0, kServiceReadObject, 0, &record);
    if (storage.contentsStream.empty()) return kCannotReadFile;
    storage = {.path = object.storageName + storage.contentsStream, .partTwoOffset = record.dataPosition};
    VWREXTENDEDSERVICES(0, kServiceReadObject, 0, &record);

    if (storage.partTwo.empty() || storage.partTwo.size() < record.packageLength) return kCannotReadFile;
    if (record.packageLength != 0) storage.partTwo.resize(record.packageLength);
    contents = {std::move(storage.partTwo), record.packageExtension};
    return kOk;
}

ViewerStatus readFromDocument(VWRFILEINFO& document, const TextObject& object, Contents& contents) {
    if (object.dataSize == 0) return kCannotReadFile;  // The document names the object, but not its data.
    document.streamBlock->streamName = object.storageName.empty() ? nullptr : object.storageName.c_str();
    ScopedFile file(&document.streamBlock, document.path);
    document.streamBlock->streamName = nullptr;
    if (!file) return kCannotOpenFile;
    if (!file.seek(object.dataPosition)) return kCannotAccessFile;
    if (std::int64_t{object.dataPosition} + object.dataSize > file.length()) return kCannotReadFile;
    contents = {Bytes(object.dataSize), object.packageExtension};
    return file.read(contents.bytes.data(), object.dataSize) == object.dataSize ? kOk : kCannotReadFile;
}

Outcome extract(VWRFILEINFO& document, TextObject& object) {
    VWRFILEDELETE(nullptr, std::exchange(object.temporaryFile, {}).c_str());
    Contents contents;
    const auto read = object.kind & kObjectInStorage ? readFromStorage : readFromDocument;
    try {
        if (const ViewerStatus status = read(document, object, contents)) return {document.path, status};
    } catch (const std::bad_alloc&) {
        return {document.path, kOutOfMemory};
    }

    const std::string path = temporaryPathFor(object.className, contents.extension);
    ScopedFile file(nullptr, path.c_str(), OF_CREATE);
    if (!file) return {path, kCannotOpenFile};
    object.temporaryFile = path;
    const auto size = static_cast<std::uint32_t>(contents.bytes.size());
    return {path, file.write(contents.bytes.data(), size) == size ? kOk : kCannotWriteFile};
}

}  // namespace

std::string describeObject(TextView& view, ObjectIndex index) {
    const TextObject* object = view.lines.object(index);
    if (!object) return {};
    return titleOfObject(recordOf(view, *object));
}

void openObject(TextView& view, ObjectIndex index) {
    TextObject* object = view.lines.object(index);
    if (!object) return;
    if (IsWindow(object->window)) return bringForward(object->window);
    const bool linked = object->kind & kObjectLinked;
    if (linked ? object->linkedFile.empty() : !(object->kind & (kObjectEmbedded | kObjectInStorage))) return;

    VWRFILEINFO& document = *view.fileInfo();
    const Outcome file = linked ? followLink(document, object->linkedFile) : extract(document, *object);
    if (file.status != kOk) {
        report(view.window, file.status == kOutOfMemory ? file.status : asWarning(file.status), {file.path});
    } else if (const HWND frame = findViewerFrame()) {
        lastOpened = {&view, index, fileNameOf(file.path)};
        openInFrame(frame, file.path, 0, linked ? document.streamBlock->firstValue : 0);
    }
}

void adoptObjectWindow(HWND window) {
    TextObject* object = lastOpened.view ? lastOpened.view->lines.object(lastOpened.index) : nullptr;
    if (!object || object->className.empty()) return;
    VWROLEOBJECT record = recordOf(*lastOpened.view, *object);
    record.title = std::exchange(lastOpened, {}).fileName;
    VWROLESETTEXT(window, &record, nullptr);
    if (record.window) object->window = record.window;
}

void forgetOpenedObject(const TextView& view) {
    if (lastOpened.view == &view) lastOpened = {};
}

}  // namespace tamrel::veltxt
