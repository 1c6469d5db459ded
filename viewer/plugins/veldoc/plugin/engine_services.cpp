/*
 * Fetches what embedded objects and graphics need from outside the document's readers, and puts it
 * into the TextObject it is given. Packages and stored pictures go through the engine, with a
 * VWROLEOBJECT record to carry the request. A WordPerfect graphic goes by way of a temporary file
 * to an optional module. Where the package check or the conversion fails, the object stays as it
 * was.
 */
#include "plugin/engine_services.h"

#include <cstdlib>

#include "base/module.h"
#include "base/scope_exit.h"
#include "document/byte_source.h"
#include "document/document.h"
#include "plugin/graphics_filter.h"
#include "viewer/ole.h"
#include "window/atoms.h"

namespace tamrel::veldoc {
namespace {

/// The stream in which an object keeps its picture: mapping mode, width, height and a spare word, and then
/// the metafile.
constexpr char kPictureStream[] = "\3META";
constexpr std::uint32_t kPictureHeadSize = 8;

bool writeGraphicFile(const char* path, ByteView graphic) {
    constexpr std::uint32_t kPrefixSize = 16;
    constexpr std::uint8_t kProduct = 1;
    constexpr std::uint8_t kGraphicFile = 22;
    constexpr std::uint8_t kMajorVersion = 1;
    ByteWriter image;
    // The fields take 4 + 4 + 3 = 11 bytes and are padded to 16, which is also the size written in
    // the second field, so the graphic has to start there.
    image.text("\xFFWPC").u32(kPrefixSize).u8(kProduct).u8(kGraphicFile).u8(kMajorVersion).padTo(kPrefixSize);
    image.bytes(graphic);

    viewer::ScopedFile file(nullptr, path, OF_CREATE | OF_WRITE);
    return file && file.write(image.view().data(), static_cast<std::uint32_t>(image.size())) == image.size();
}

}  // namespace

void EngineServices::unwrapPackage(TextObject& object) {
    VWROLEOBJECT record{
        .fileInfo = &file_, .className = object.className, .dataPosition = object.dataPosition};
    if (VWROLEPACKAGECHK(&record) != viewer::kOk || record.packageExtension.empty()) return;
    object.packageExtension = record.packageExtension;
    object.item = record.packagePath;
    object.dataPosition = record.dataPosition;
    object.dataSize = record.packageLength;
}

void EngineServices::loadStoredPicture(TextObject& object) {
    VWROLESTORAGE storage{.path = object.storageName + kPictureStream,
                          .partOneLength = kPictureHeadSize,
                          .partTwoOffset = kPictureHeadSize};
    VWROLEOBJECT record{.fileInfo = &file_, .storage = &storage};
    VWREXTENDEDSERVICES(parserWindow_, kServiceReadObject, 0, &record);

    object.metafile = Metafile::fromBytes(storage.partTwo);
    object.mappingMode = wordAt(storage.partOne, 0);
    // The stored sizes are signed and only their amount counts: -300 gives the same width as 300.
    object.width = twipsToPixels(std::abs(signedWordAt(storage.partOne, 2)));
    object.height = twipsToPixels(std::abs(signedWordAt(storage.partOne, 4)));
    object.extent = {object.width, object.height};
}

void EngineServices::convertGraphic(ByteView graphic, TextObject& object) {
    // The module has to be held until the filter has run, since the function lies in it.
    const Result<Module> module = Module::load(kGraphicsFilterModule);
    GraphicsFilter* const filter = module ? module->find<GraphicsFilter>(kGraphicsFilterFunction) : nullptr;
    VWRFILEINFO file;
    if (!filter || VWROLETEMPFILEFROMEXT(Atom(".wpg").get(), file.path) != viewer::kOk) return;
    // Set up as soon as the file has a name, so that each later return deletes it.
    // writeGraphicFile closes its own handle before the filter reads the file.
    const ScopeExit removal([path = std::string(file.path)] { VWRFILEDELETE(nullptr, path.c_str()); });

    FilteredGraphic result;
    if (!writeGraphicFile(file.path, graphic) || filter(parserWindow_, &file, &result) != 0) return;
    object.bitmap = result.bitmap;
    object.metafile = result.metafile;
    // A metafile brings its extent and leaves the object's width and height alone, while a
    // bitmap's pixels become the width and height.
    if (result.metafile) {
        object.extent = result.extent;
    } else if (result.bitmap) {
        object.width = result.bitmap.size().cx;
        object.height = result.bitmap.size().cy;
    }
}

}  // namespace tamrel::veldoc
