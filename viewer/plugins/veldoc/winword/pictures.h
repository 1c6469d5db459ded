#pragma once

#include <unordered_map>

#include "document/byte_source.h"
#include "document/document.h"
#include "document/object_services.h"
#include "winword/properties.h"

namespace tamrel::veldoc {

/// Finds the pictures among a document's special characters. An object is a field whose marks describe it
/// and whose result is its picture, so a description waits for the picture that follows it.
class PictureReader {
public:
    PictureReader(ByteSource& source, bool word6, ObjectServices& services, Document& document)
        : source_(source),
          word6_(word6),
          services_(services),
          document_(document),
          budget_(source.length()) {}

    /// Takes the special characters in the order of the text. Answers the object that this one shows, if
    /// any. A picture that cannot be read is left out.
    TextObject* readSpecialCharacter(std::uint32_t filePosition, const CharacterProperties& character);

private:
    TextObject* enter(const TextObject& picture);
    const TextObject& storedPicture(std::uint32_t storageNumber);
    const TextObject& pictureAt(std::uint32_t position);
    void readPicture(std::uint32_t position, TextObject& picture);

    ByteSource& source_;
    bool word6_;
    ObjectServices& services_;
    Document& document_;
    TextObject described_;
    /// Each picture is read once, however often it is shown.
    std::unordered_map<std::uint32_t, TextObject> picturesByPosition_;
    std::unordered_map<std::uint32_t, TextObject> picturesByStorage_;
    /// Bytes of pictures still to be read. Sound pictures do not overlap, so they fit into their file.
    std::uint64_t budget_;
};

}  // namespace tamrel::veldoc
