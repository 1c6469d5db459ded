// A list of files can always be completed by the names that stand in its text.

#include <cassert>

#include "disks/disk_list.h"
#include "testing/fuzz.h"

namespace tamrel {

std::vector<Bytes> fuzzSeeds() {
    return {toBytes(
        asBytes("[disks]\r\n1=One\r\n[install.inf]\r\nA.EXE,1\r\n\r\n[install.inf 2]\r\nB.DLL,2\r\n"))};
}

void fuzzOne(ByteView input) {
    std::optional<wansetup::DiskList> list = wansetup::DiskList::parse(asText(input));
    if (!list) return;
    for (const std::string& name : splitWords(asText(input), ",\n")) list->markCopied(name);
    assert(list->isComplete());
}

}  // namespace tamrel
