#include <cassert>

#include "tautil/codec.h"
#include "tautil/item_list.h"
#include "testing/fuzz.h"

namespace tamrel {
namespace {

void readImage(ByteView image) {
    if (const auto list = ItemList::fromImage(image)) assert(ItemList::fromImage(list->image()) == list);
}

}  // namespace

std::vector<Bytes> fuzzSeeds() {
    ItemList list;
    list.set(1, 0, asBytes("notes"));
    list.set(18, 0, {});
    list.set(18, 1, asBytes("a program"));
    return {list.image(), *TaUtil_CodecCompress(kCompressionDeflate, list.image())};
}

// A blob is stored plain or compressed.
void fuzzOne(ByteView input) {
    readImage(input);
    if (const auto expanded = TaUtil_CodecExpand(kCompressionDeflate, input, 4096)) readImage(*expanded);
}

}  // namespace tamrel
