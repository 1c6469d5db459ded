#include "job_kit/description.h"
#include "testing/fuzz.h"

namespace tamrel {

std::vector<Bytes> fuzzSeeds() {
    return {
        toBytes(asBytes("[Job]\nTitle=T\nUsers=A\nStations=00000001:000000000002\nStart=2030-01-31 09:00\n"
                        "SpaceDrive=D\nSpaceKB=1\nRetriesOnError=3\n[Copy]\nTree=/tmp\nSearch=A.EXE\n")),
        toBytes(asBytes("[Package]\nName=\"P\"\n[AddSection]\nFile=C:\\A.INI\nSection=S\nLine=a=b\n"
                        "Options=Replace, Local\n"))};
}

void fuzzOne(ByteView input) {
    job::parseDescription(asText(input)).status().ignore();
}

}  // namespace tamrel
