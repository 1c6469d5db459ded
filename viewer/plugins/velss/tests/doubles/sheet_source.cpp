// A table parser for a file, with pictures and objects. It shows a row for each byte of the file, and runs
// out of memory after 50.

#include <new>

#include "base/file.h"
#include "base/file_system.h"
#include "source.h"

namespace tamrel::table_parser {
namespace {

constexpr int kMostRows = 50;

// One record, which stretches a block without pixels to 40 by 30 at (7, 9).
Metafile blockMetafile() {
    ByteWriter bytes;
    for (const int word : {1, 9, 0x300, 26, 0, 0, 14, 0, 0}) bytes.u16(word);
    for (const int word : {14, 0, 0x0B41, 0x42, 0, 1, 1, 0, 0, 0, 30, 40, 9, 7, 3, 0, 0}) bytes.u16(word);
    return Metafile::fromBytes(bytes.take());
}

class SheetSource final : public Source {
public:
    explicit SheetSource(SSTABLE& table) : table_(table) {}

    ViewerStatus open() override {
        Bitmap red(Size{30, 30});
        Canvas(red).fill({0, 0, 30, 30}, Color{255, 0, 0});
        table_.objects = {{.range = {{1, 1}, {2, 1}}, .bitmap = red, .size = {30, 30}},
                          {.range = {{4, 0}, {4, 0}},
                           .metafile = blockMetafile(),
                           .className = "Note",
                           .extension = ".txt"},
                          {.range = {{7, 0}, {7, 0}}, .linkedFile = "Q:\\old\\LINKED.TXT"}};
        const auto size = static_cast<int>(fileInfo(table_.fileInfo->path).valueOr({}).size);
        table_.isDatabase = false;
        table_.sourceHandle = this;
        table_.rowCount = std::min(size, kMostRows);
        table_.columnCount = 53;
        table_.display.widths.assign(table_.columnCount, 0);
        if (size > kMostRows) throw std::bad_alloc();
        return viewer::kOk;
    }
    void close() override {}
    Heading heading(int) override { return {}; }
    void fetch(SSCELL& cell) override {
        if (cell.address.column == 1) cell.text = "x";
    }
    void writeObject(const SSEMBED& object, const char* path) override {
        writeFile(path, object.className).ignore();
    }

private:
    SSTABLE& table_;
};

}  // namespace

const char* const kParserName = "SHEET";

std::shared_ptr<Source> makeSource(SSTABLE& table) {
    return std::make_shared<SheetSource>(table);
}

}  // namespace tamrel::table_parser
