#include "tautil/programs.h"

#include "base/file_system.h"
#include "base/module.h"
#include "tautil/program_info.h"
#include "tautil_testing/sample_programs.h"
#include "testing/test.h"

namespace tamrel {
namespace {

class ProgramsTest : public SiteTest {
protected:
    static void installScript(std::string_view path, const std::string& body) {
        must(writeFile(path, "#!/bin/sh\n" + body + "\n"));
        must(setExecutable(path));
    }
};

TEST_F(ProgramsTest, RunsACommandLineWithoutAShell) {
    installScript("C:\\TEMP\\SETUP", "printf '%s|' \"$@\" >out; exit 7");
    must(setCurrentDrive('C'));
    must(setCurrentDirectory("C:\\TEMP"));
    EXPECT_EQ(must(TaUtil_ExecWait("setup \"a b\" $HOME;true")), 7);
    EXPECT_EQ(must(readTextFile("C:\\TEMP\\out")), "a b|$HOME;true|");
    EXPECT_EQ(must(TaUtil_ExecWait("false")), 1);
    EXPECT_EQ(TaUtil_ExecWait("C:\\NONE.EXE").error(), Error::kFileNotFound);
    EXPECT_FALSE(TaUtil_ExecWait("  ").ok());

    installScript("C:\\TEMP\\WAITER", "until [ -e go ]; do sleep 0.01; done");
    EXPECT_EQ(must(TaUtil_ExecWait("WAITER", [] { must(writeFile("C:\\TEMP\\go", "")); })), 0);
}

TEST_F(ProgramsTest, HandsTheConverterAPathThatItCanReach) {
    installScript("C:\\taconv", "printf %s \"$1\" >\"$0.out\"");
    addModuleDirectory(must(toHostPath("C:\\")));
    site.addShare("\\\\HQ\\APPS");
    must(mapDrive('F', "\\\\HQ\\APPS"));
    EXPECT_EQ(must(TaUtil_StartConverter("F:\\OLD DATA.INV")).wait(), 0);
    EXPECT_EQ(must(readTextFile("C:\\taconv.out")), "\\\\HQ\\APPS\\OLD DATA.INV");
}

TEST(ProgramInfoTest, ReadsTheVersionResource) {
    const FileVersionInfo written{"Caf\xE9 Ledger", "Example Ltd", 0x00030001};
    for (const Bytes& program : {SampleProgram::windows16(written), SampleProgram::windows32(written)}) {
        const FileVersionInfo read = TaUtil_GetFileVersionInfo(program).value();
        EXPECT_EQ(std::tie(read.description, read.company, read.version),
                  std::tie(written.description, written.company, written.version));
        EXPECT_EQ(TaUtil_GetProgramChecksum(program), SampleProgram::kChecksum);
        for (std::size_t length = 0; length < program.size(); ++length)
            ASSERT_FALSE(TaUtil_GetFileVersionInfo(ByteView(program).first(length))) << length;
    }
    EXPECT_EQ(TaUtil_GetProgramChecksum(ByteWriter().text("MZ").padTo(18).u16(0xBEEF).padTo(64).view()),
              0xBEEFu);
}

TEST_F(ProgramsTest, MatchesAFileByEachKindOfRule) {
    const Bytes program = SampleProgram::windows16({"Ledger", "", 0x00030001});
    const auto size = static_cast<std::uint32_t>(program.size());
    must(writeFile("C:\\LEDGER.EXE", program));
    must(writeFile("C:\\LEDGER.HLP", ""));
    must(setModifiedTime("C:\\LEDGER.EXE", fromLocalTime({1996, 3, 7, 10, 30, 1})));

    using enum AppMatchKind;
    const std::pair<AppMatchRule, AppMatchRule> matchingAndNot[] = {
        {{.kind = kNone}, {.kind = kTypeAndCreator}},
        {{kAssociation, "ledger.hlp"}, {kAssociation, "OTHER.HLP"}},
        {{kSizeRange, "", size, size}, {kSizeRange, "", 0, size - 1}},
        {{.kind = kDateRange, .firstDate = {12, 31, 95}, .lastDate = {3, 7, 96}},
         {.kind = kDateRange, .firstDate = {3, 8, 96}, .lastDate = {1, 1, 97}}},
        {{.kind = kTimeRange, .firstTime = {10, 30, 0}, .lastTime = {10, 30, 0}},
         {.kind = kTimeRange, .firstTime = {0, 0, 0}, .lastTime = {10, 29, 59}}},
        {{.kind = kChecksum, .checksum = SampleProgram::kChecksum}, {.kind = kChecksum, .checksum = 1}},
        {{.kind = kVersion, .version = 0x00030001}, {.kind = kVersion, .version = 0x00030000}},
    };
    for (const auto& [matching, other] : matchingAndNot) {
        EXPECT_TRUE(TaUtil_MatchAppFile("C:\\LEDGER.EXE", matching)) << static_cast<int>(matching.kind);
        EXPECT_FALSE(TaUtil_MatchAppFile("C:\\LEDGER.EXE", other)) << static_cast<int>(other.kind);
    }
    EXPECT_FALSE(TaUtil_MatchAppFile("C:\\TEMP", {}));
}

}  // namespace
}  // namespace tamrel
