/*
 * Checks how a module is found by name, that a file in the site's program directory is not loaded
 * unless that directory was added to the search, and that the fixture modules of one test are gone
 * in the next. The tests work on the search list of the running process, so what one adds must be
 * taken away again.
 */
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
    // The directory does not exist and the file is not called that: only the bare name counts, in
    // any case, and it leads to libtestmod.so.
    const Module module = must(Module::load("Q:\\ELSEWHERE\\TestMod.DLL"));
    EXPECT_EQ(module.find<int()>("Test_Answer")(), 42);
    EXPECT_EQ(module.findSymbol("malloc"), nullptr) << "only the module's own exports count";
    EXPECT_EQ(Module::findLoaded("TESTMOD"), module);
    EXPECT_EQ(module.path(), "S:\\console\\libtestmod.so");
}

TEST_F(ModuleTest, CodeNeverComesFromTheSite) {
    ASSERT_OK(writeFile("S:\\console\\planted.tnl", "not a module"));
    EXPECT_EQ(Module::load("S:\\console\\planted.tnl").error(), Error::kFileNotFound);

    const HostPath programs = must(toHostPath(Site::programDirectory()));
    addModuleDirectory(programs);
    addModuleDirectory(programs);
    // The error moves from kFileNotFound to kBadFormat: now the file is found and fails on its
    // content, so the first load had not looked in this directory.
    EXPECT_EQ(Module::load("PLANTED").error(), Error::kBadFormat);
    removeModuleDirectory(programs);
    EXPECT_EQ(Module::load("PLANTED").error(), Error::kFileNotFound) << "however often it was added";
}

// Run twice, so that one of them always follows the other, in any order.
class FixtureModulesTest : public SiteTest, public ::testing::WithParamInterface<int> {};

TEST_P(FixtureModulesTest, ATestsDoublesAreGoneWhenTheNextTestStarts) {
    // A module, once loaded, stays in memory; the list shows the search alone.
    EXPECT_TRUE(listInstalledModules("libtestmod.*").empty());
    useFixtureModules();
    EXPECT_EQ(listInstalledModules("libtestmod.*"), std::vector<std::string>{"libtestmod.so"});
}

// The test never reads its parameter; the range only yields two runs.
INSTANTIATE_TEST_SUITE_P(Twice, FixtureModulesTest, ::testing::Range(0, 2));

}  // namespace
}  // namespace tamrel
