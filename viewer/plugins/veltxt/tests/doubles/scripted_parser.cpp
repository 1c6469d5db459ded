/*
 * Plays the part of a parser: on a view request it fills the display's record from a
 * ScriptedDocument and reads no file. The record then points into that document, which must
 * therefore outlive the view.
 */
#include "scripted_parser.h"

#include <cstring>

#include "viewer/plugin.h"

namespace tamrel {

const VERREC* VWRPLUGINVERSION() {
    static constexpr VERREC kVersion = suiteVersion("SCRIPTED");
    return &kVersion;
}

ViewerStatus VWRPRSCHKFORMAT(HWND, const char*, std::int16_t* accepted, char* displayName) {
    *accepted = 1;
    std::strcpy(displayName, "Veltxt7.dsp");
    return viewer::kOk;
}

LRESULT VWRPRSFILEPROC(HWND parser, UINT message, WPARAM, LPARAM) {
    auto* record = viewer::pairBlock<TxtVIEWREC>(GetParent(parser));
    if (message == VWM_UNLOAD) {
        // Clearing the pair block after the release leaves no pointer to the freed record.
        VWR_MEMFREE(record);
        viewer::setPairBlock(GetParent(parser), nullptr);
    }
    if (message != VWM_VIEWFILE) return 0;

    auto& document = *fromParam<ScriptedDocument>(record->fileInfo->streamBlock->firstValue);
    // A failed load answers 0 as well; it differs only in leaving the record unfilled.
    if (document.failsToLoad) return 0;
    document.info.objects = &document.objects;
    record->bufferInfo = &document.info;
    record->buffer = &document.buffer;
    record->extractMember = document.extractMember;
    record->fileInfo->addViewFlags(document.viewFlags);
    return 0;
}

}  // namespace tamrel
