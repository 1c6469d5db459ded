#pragma once

#include <string_view>

#include "base/bytes.h"
#include "viewer/text_records.h"

namespace tamrel::veldoc {

/// What the readers need from outside for pictures and objects. A service that has nothing to give leaves
/// the object as it is, and so does this class itself.
class ObjectServices {
public:
    virtual ~ObjectServices() = default;

    /// If the object is a package, narrows its data to the packaged file and sets its item and extension.
    virtual void unwrapPackage(TextObject&) {}

    /// The picture of the OLE 2 object whose storage the object names: its metafile, mapping mode and size.
    virtual void loadStoredPicture(TextObject&) {}

    /// A WordPerfect graphic, without a file prefix, as a bitmap or a metafile.
    virtual void convertGraphic(ByteView, TextObject&) {}
};

}  // namespace tamrel::veldoc
