#include "tautil/program_info.h"
#include "tautil_testing/sample_programs.h"
#include "testing/fuzz.h"

namespace tamrel {

std::vector<Bytes> fuzzSeeds() {
    const FileVersionInfo info{"Ledger", "Example Ltd", 0x00030001};
    return {SampleProgram::windows16(info), SampleProgram::windows32(info)};
}

void fuzzOne(ByteView input) {
    TaUtil_GetProgramChecksum(input);
    TaUtil_GetFileVersionInfo(input);
}

}  // namespace tamrel
