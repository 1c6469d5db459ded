// Whatever loads as a configuration can be put to use, and is saved so that it loads the same.

#include <cassert>

#include "base/file.h"
#include "tautil/codec.h"
#include "testing/fuzz.h"
#include "testing/test_site.h"
#include "vellsl/config.h"

namespace tamrel {

constexpr const char* kPath = "C:\\TAMETER.CFG";

std::vector<Bytes> fuzzSeeds() {
    METER_CONFIG config = defaultMeterConfig("S:\\DATA");
    LicenseCacheEntry entry{.licenseAddress = 7};
    entry.fileName.assignCut("editor.exe");
    ItemList cache;
    cache.set(kLicenseCacheTag, 0, bytesOf(entry));
    LSCONFIGSAVE(kPath, &config, &cache);
    const Bytes whole = must(readFile(kPath));
    return {whole, Bytes(whole.begin(), whole.begin() + offsetof(METER_CONFIG, displaySystemErrors))};
}

void fuzzOne(ByteView input) {
    // With a right CRC, changes get past the first check.
    ByteWriter file;
    file.bytes(input).writeAt(offsetof(METER_CONFIG, crc), Le16());
    const Le16 crc = TaUtil_MemoryGetCRC16(file.view().first(std::min(file.size(), sizeof(METER_CONFIG))));
    must(writeFile(kPath, file.writeAt(offsetof(METER_CONFIG, crc), crc).view()));

    METER_CONFIG config;
    ItemList cache, again;
    if (!LSCONFIGLOAD(kPath, &config, &cache)) return;
    LicenseCacheEntry entry;
    LSCACHEINIT(&cache);
    LSCACHEFIND(config.databasePath.str().c_str(), config.uncNames, &entry);
    const bool loadsAgain = LSCONFIGSAVE(kPath, &config, &cache) && LSCONFIGLOAD(kPath, &config, &again);
    assert(loadsAgain && again == cache);
}

}  // namespace tamrel
