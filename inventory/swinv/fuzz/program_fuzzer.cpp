// Whatever file the application browser is given, what it suggests fits the editor's fields.

#include <cassert>

#include "program_file.h"
#include "tautil_testing/sample_programs.h"
#include "testing/fuzz.h"

namespace tamrel {

std::vector<Bytes> fuzzSeeds() {
    const FileVersionInfo info{"Writer", "Alderney", 0x30001};
    ByteWriter described;
    described.text("MZ").padTo(60).u32(64).text("NE").padTo(64 + 44).u32(130).padTo(64 + 54).u8(2);
    return {SampleProgram::windows16(info), SampleProgram::windows32(info),
            described.padTo(130).u8(5).text("Clock").take()};
}

void fuzzOne(ByteView input) {
    for (const char* name : {"A.EXE", "A.SYS"}) {
        const swinv::ProgramFacts facts = swinv::examineProgram(name, input);
        assert(!facts.title.empty() && facts.title.size() < sizeof SWINV_APPREC::title);
        assert(facts.platform <= appdb::kOs2);
    }
}

}  // namespace tamrel
