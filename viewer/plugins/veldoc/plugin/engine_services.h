#pragma once

#include "document/object_services.h"
#include "viewer/file_info.h"

namespace tamrel::veldoc {

/// The object services of the viewer engine and the graphics filter, for a document that is open.
class EngineServices final : public ObjectServices {
public:
    EngineServices(HWND parserWindow, VWRFILEINFO& file) : parserWindow_(parserWindow), file_(file) {}

    void unwrapPackage(TextObject& object) override;
    void loadStoredPicture(TextObject& object) override;
    void convertGraphic(ByteView graphic, TextObject& object) override;

private:
    HWND parserWindow_;
    VWRFILEINFO& file_;
};

}  // namespace tamrel::veldoc
