#include <cassert>

#include "base/path.h"
#include "data_file.h"
#include "testing/fuzz.h"

namespace tamrel {

std::vector<Bytes> fuzzSeeds() {
    return {toBytes(asBytes("F:\\BIN\\PROG.EXE F:\\GO.TRG 10 5 a \"b c\"\r\n\r\nprog trig 1 0"))};
}

void fuzzOne(ByteView input) {
    const tarun::DataFile file = tarun::parseDataFile(asText(input));
    assert(file.entries.size() <= tarun::kMaxEntries);
    for (const tarun::Entry& entry : file.entries)
        assert(!entry.trigger.empty() && entry.program.size() <= kMaxPathLength);
}

}  // namespace tamrel
