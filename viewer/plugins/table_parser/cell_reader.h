#pragma once

#include "source.h"

namespace tamrel {

/// Has the source write the data of the cell's object to a file. Answers 0.
TAMREL_EXPORT int SSGETEMBED(HWND viewer, SSCELL* cell, SSDISP* display, const char* path);
/// Measures the metafile of the cell's object and moves its blocks to the origin. Given a canvas, it also
/// plays it there. Answers 1.
TAMREL_EXPORT int SSMETAFILEENUMPROC(HDC canvas, SSCELL* cell);

}  // namespace tamrel

namespace tamrel::table_parser {

/// One pass over the cells of a loaded table.
class CellReader {
public:
    CellReader(SSTABLE& table, Source& source) : table_(table), source_(source) {}
    ~CellReader() { source_.endPass(); }
    CellReader(const CellReader&) = delete;
    CellReader& operator=(const CellReader&) = delete;

    /// The cell or heading at the record's address.
    void fetch(SSCELL& cell);
    /// Hands the display every cell of the request's area that has a text, and then the objects.
    void paint(const SSCELL& request);
    void copySelection();
    /// VWM_FIND, VWM_FINDPREV or VWM_FINDNEXT, from a cell and within the display's scope.
    std::optional<CellAddress> find(UINT kind, CellAddress start);

private:
    std::string textAt(CellAddress address);
    void paintRow(const SSCELL& request, int row, int top);
    void paintObjects(const SSCELL& request);
    int leftOf(const SSCELL& request, int column) const;

    SSTABLE& table_;
    Source& source_;
};

}  // namespace tamrel::table_parser
