#include "base/module.h"

#include "base/file.h"
#include "base/site.h"
#include "testing/test.h"

namespace tamrel {
namespace {

using ModuleTest = SiteTest;

TEST_F(ModuleTest, NamesAndSymbolsIgnoreCaseAndTheDirectory) {
    useFixtureModules();
    EXPECT_FALSE(Module::findLoaded("TESTMOD"));
    const Module module = must(Module::load("Q:\\ELSEWHERE\\TestMod.DLL"));
    EXPECT_EQ(module.find<int()>("Test_Answer")(), 42);
    EXPECT_EQ(module.findSymbol("malloc"), nullptr) << "only the module's own exports count";
    EXPECT_EQ(Module::findLoaded("TESTMOD"), module);
    EXPECT_EQ(module.path(), "S:\\console\\libtestmod.so");
}

TEST_F(ModuleTest, CodeNeverComesFromTheSite) {
    ASSERT_OK(writeFile("S:\\console\\planted.tnl", "not a module"));
    EXPECT_EQ(Module::load("S:\\console\\planted.tnl").error(), Error::kFileNotFound);

    addModuleDirectory(must(toHostPath(Site::programDirectory())));
    EXPECT_EQ(Module::load("PLANTED").error(), Error::kBadFormat);
}

}  // namespace
}  // namespace tamrel
