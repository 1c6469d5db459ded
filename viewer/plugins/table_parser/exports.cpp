// The entry points of a table parser, and the loading and unloading of a window's table.

#include <new>

#include "base/text.h"
#include "cell_reader.h"
#include "velnet/network.h"
#include "viewer/report.h"

namespace tamrel {
namespace table_parser {
namespace {

constexpr char kDisplayName[] = "Velss7.dsp";

/// A window's table together with its source.
struct LoadedTable : SSTABLE {
    // Each table holds one start of the network for its whole life, and gives it back when the
    // last share goes.
    LoadedTable() { (void)Net_Init(); }
    ~LoadedTable() { (void)Net_Done(); }

    // May be called again on a table that is closed already, as openSource does before each load.
    // It also removes the temporary files of the objects and asks their windows to close. With
    // both counts at zero, every address is outside the table.
    void closeSource() {
        if (source) source->close();
        source.reset();
        for (const SSEMBED& object : std::exchange(objects, {})) {
            if (!object.temporaryFile.empty()) VWRFILEDELETE(nullptr, object.temporaryFile.c_str());
            if (IsWindow(object.window)) PostMessage(object.window, WM_CLOSE);
        }
        sourceHandle = nullptr;
        display.sourceCallback = nullptr;
        rowCount = columnCount = 0;
    }

    // Set only after a successful open, so a source here is the sign that the table is loaded.
    std::shared_ptr<Source> source;
    /// The window's share, which it gives up at the unload.
    std::shared_ptr<LoadedTable> windowsShare;
};

// The caller gets a share of its own, which keeps the table alive if it is unloaded while the
// caller is still at work. Null when the window has no table.
std::shared_ptr<LoadedTable> tableOf(HWND parser) {
    const auto* table = static_cast<LoadedTable*>(viewer::tableRecordOf(GetParent(parser)));
    return table ? table->windowsShare : nullptr;
}

std::shared_ptr<LoadedTable> createTable(HWND parser, VWRFILEINFO& fileInfo) {
    const auto table = std::make_shared<LoadedTable>();
    // The table owns itself through this share, so it lives until unload breaks the circle;
    // without an unload it would never be freed.
    table->windowsShare = table;
    table->parser = parser;
    table->viewer = GetParent(parser);
    table->fileInfo = &fileInfo;
    table->display.defaultViewFlags = fileInfo.allViewFlags();
    // Stored as the base, which is what tableOf casts back from.
    fileInfo.pairData[viewer::kTableSlot] = static_cast<SSTABLE*>(table.get());
    return table;
}

// Of a file that is too large, what has been read is shown.
ViewerStatus openAsFarAsItFits(Source& source, const SSTABLE& table) {
    try {
        return source.open();
    } catch (const std::bad_alloc&) {
        // A database, or a table that has no cells yet, has nothing worth showing, so the failure
        // stands. Otherwise the user is told that the table is incomplete, and loading goes on as
        // a success.
        if (table.isDatabase || !table.hasCells()) return viewer::kOutOfMemory;
        viewer::report(table.viewer, viewer::kPartlyLoaded);
        return viewer::kOk;
    }
}

ViewerStatus openSource(LoadedTable& table) {
    const WaitCursor busy;
    // A reload uses the same table record, so the earlier source and its objects have to go first.
    table.closeSource();
    table.display.widthsInCharacters = true;
    const std::shared_ptr<Source> source = makeSource(table);
    const ViewerStatus status = openAsFarAsItFits(*source, table);
    if (status == viewer::kOk) table.source = source;
    // The wish holds for one load and is used up even when that load fails.
    table.display.wantsFieldWidths = false;
    // A source that opens without columns counts as a failure. It is already in the table by then,
    // and load closes it.
    return status == viewer::kOk && table.columnCount == 0 ? viewer::kNothingToDisplay : status;
}

void load(HWND parser) {
    const HWND viewer = GetParent(parser);
    VWRFILEINFO* fileInfo = VWRFILEINFOGETNEW(viewer, kFileInfoSize);
    if (!fileInfo) {
        SendMessage(parser, VWM_ERROR, viewer::kNoFileInfo, parser);
        return;
    }
    std::shared_ptr<LoadedTable> table = tableOf(parser);
    if (!table) table = createTable(parser, *fileInfo);

    // The property makes VWRPRSFILEPROC ignore another VWM_VIEWFILE while this one is open, as a
    // dialog during the opening lets messages through.
    SetProp(viewer, kTableLoadingProperty, 1);
    table->loadResult = openSource(*table);
    RemoveProp(viewer, kTableLoadingProperty);
    // The local share still keeps the table alive, but its place in the window's block is gone,
    // and the block itself may be gone too, so nothing below may run.
    if (!table->windowsShare) return;  // Unloaded behind a dialog.

    if (table->loadResult == viewer::kOk) {
        if (!table->isDatabase) table->fileAtLoad = tamrel::fileInfo(fileInfo->path).valueOr({});
        for (SSEMBED& object : table->objects) {
            SSCELL cell{.object = &object};
            // A null canvas only measures the object, which gives it a size before the display is
            // told that the data is ready.
            SSMETAFILEENUMPROC(nullptr, &cell);
        }
        SendMessage(viewer, VWM_DATAREADY, 1);
        return;
    }
    table->closeSource();
    viewer::postErrorText(
        viewer,
        Util_ExpandReport(viewer::loadFailureText(fileInfo->name, table->loadResult), {fileInfo->path}));
}

void unload(LoadedTable& table) {
    table.closeSource();
    table.fileInfo->pairData[viewer::kTableSlot] = nullptr;
    table.fileInfo->removeViewFlags(kViewOffersFields | kViewOffersQuery);
    // This may give up the last share, so the caller must hold one of its own, as VWRPRSFILEPROC
    // does.
    table.windowsShare.reset();
}

LRESULT find(LoadedTable& table, UINT kind, SSCELL& cell) {
    // The reader is a temporary, so its pass over the source has ended before a report is shown.
    // The address in the cell changes only when something is found.
    if (const auto found = CellReader(table, *table.source).find(kind, cell.address)) {
        cell.address = *found;
        return 0;
    }
    return viewer::textNumber(
        viewer::report(table.viewer, kind == VWM_FIND ? viewer::kNoOccurrences : viewer::kNoMoreOccurrences));
}

void answerCellRequest(LoadedTable& table, SSCELL& cell) {
    CellReader reader(table, *table.source);
    // A canvas marks a request to paint an area; without one the same record asks for a single
    // cell.
    if (cell.canvas)
        reader.paint(cell);
    else
        reader.fetch(cell);
}

}  // namespace
}  // namespace table_parser

const VERREC* VWRPLUGINVERSION() {
    static const VERREC version = suiteVersion(table_parser::kParserName);
    return &version;
}

int SSGETEMBED(HWND, SSCELL* cell, SSDISP* display, const char* path) {
    const auto* table = display ? static_cast<table_parser::LoadedTable*>(display->table) : nullptr;
    if (table && table->source && cell && cell->object && path)
        table->source->writeObject(*cell->object, path);
    return 0;
}

int SSMETAFILEENUMPROC(HDC canvas, SSCELL* cell) {
    if (!cell || !cell->object) return 1;
    SSEMBED& object = *cell->object;
    measureMetafile(object);
    // The object itself is changed, so the call without a canvas that load makes has a lasting
    // effect.
    object.metafile = object.metafile.withBlocksAtOrigin();
    if (canvas) canvas->play(cell->rect, object.metafile, object.size);
    return 1;
}

/// Takes every file: the source looks at it when it loads.
ViewerStatus VWRPRSCHKFORMAT(HWND, const char*, std::int16_t* accepted, char* displayName) {
    if (!accepted || !displayName) return viewer::kCannotOpenFile;
    storeTextCut({displayName, kPluginNameSize}, table_parser::kDisplayName);
    *accepted = 1;
    return viewer::kOk;
}

LRESULT VWRPRSFILEPROC(HWND parser, UINT message, WPARAM wParam, LPARAM lParam) {
    using namespace table_parser;
    if (message < WM_USER) return DefWindowProc(parser, message, wParam, lParam);
    // This share keeps the table alive to the end of the message, even if a dialog or an unload
    // within it takes the window's own.
    const std::shared_ptr<LoadedTable> table = tableOf(parser);
    // After a failed load there is a table without a source, which must still be unloaded but has
    // no cells to offer.
    const bool isLoaded = table && table->source;
    switch (message) {
    case VWM_VIEWFILE:
        if (!GetProp(GetParent(parser), kTableLoadingProperty)) load(parser);
        return 0;
    case VWM_UNLOAD:
        if (table) unload(*table);
        return 0;
    case VWM_GETICON: return static_cast<LRESULT>(Icon::Table);
    case SSM_COPY:
        if (isLoaded && wParam == 1) CellReader(*table, *table->source).copySelection();
        return 0;
    case VWM_DATAREQUEST:
        if (isLoaded && lParam) answerCellRequest(*table, *fromParam<SSCELL>(lParam));
        return 0;
    case VWM_FIND:
    case VWM_FINDPREV:
    case VWM_FINDNEXT:
        return isLoaded && lParam ? find(*table, message, *fromParam<SSCELL>(lParam))
                                  : viewer::kNothingToDisplay;
    }
    return DefWindowProc(parser, message, wParam, lParam);
}

}  // namespace tamrel
