#include "storage/format.h"

#include <algorithm>

namespace tamrel::dbengine {

Header Header::forNewFile(WordOrder order) {
    Header header;
    order.store32(header.orderMark, 1);
    header.keyTypes[kSemaphoreIndex] = kDbKeyBinary;
    return header;
}

Header Header::converted() const {
    Header result = *this;
    if (!order().swapped) return result;
    const auto reverseLongs = [bytes = writableBytesOf(result).data()](std::size_t from, std::size_t to) {
        for (; from < to; from += 4) std::reverse(bytes + from, bytes + from + 4);
    };
    reverseLongs(offsetof(Header, updateCounter), offsetof(Header, orderMark));
    reverseLongs(offsetof(Header, mainRoot), offsetof(Header, reserved1));
    reverseLongs(offsetof(Header, treeRoots), offsetof(Header, carried));
    return result;
}

DbStatus Header::validate() const {
    const std::int32_t letters[] = {letterV, lettersAli[0], lettersAli[1], lettersAli[2],
                                    letterD, letterA,       letterT};
    if (!std::ranges::equal(letters, std::string_view("VALIDAT"))) return kDbBadHeader;
    return format == kCurrentFormat ? kDbOk : kDbOldFormat;
}

void Header::tidy() {
    if (customLength < 0 || customLength > std::ssize(custom)) customLength = 0;
    std::fill(custom + customLength, std::end(custom), 0);
    std::ranges::fill(reserved1, 0);
    std::ranges::fill(reserved2, 0);
}

void Header::setRoot(int tree, NodeNumber root, int levels) {
    if (tree == 0) {
        mainRoot = root;
        mainLevels = levels;
    } else {
        treeRoots[tree - 1] = root;
        treeLevels[tree - 1] = static_cast<std::uint8_t>(levels);
    }
}

void Header::setCustom(ByteView bytes) {
    assert(bytes.size() <= sizeof custom);
    std::ranges::copy(bytes, custom);
    customLength = static_cast<std::int32_t>(bytes.size());
    tidy();
}

}  // namespace tamrel::dbengine
