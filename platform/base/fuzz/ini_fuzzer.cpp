// Whatever parses as a settings file is written back so that it parses the same, and can still be changed.

#include <cassert>

#include "base/ini_file.h"
#include "testing/fuzz.h"

namespace tamrel {

std::vector<Bytes> fuzzSeeds() {
    return {
        toBytes(asBytes("; note\r\n[Console]\r\nSiteID=ABC\r\nName = \" x \"\r\n\r\n[Data]\r\nloose\r\n"))};
}

void fuzzOne(ByteView input) {
    Result<IniFile> file = IniFile::parse(asText(input));
    if (!file) return;
    const Status changed = file->set("Console", "SiteID", "XYZ");
    const Result<IniFile> again = IniFile::parse(file->text());
    assert(changed.ok() && again.ok());
    assert(again->sections() == file->sections());
    assert(again->get("console", "siteid") == "XYZ");
}

}  // namespace tamrel
