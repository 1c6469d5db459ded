/*
 * Builds throwaway sites for tests and puts the process into them. A TestSite makes its two
 * temporary folders first, notes the site and workstation in force, enters PC1 as ALICE and then
 * creates the site. Its destructor goes back to the earlier pair before the folders are removed
 * with the members.
 */
#include "testing/test_site.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "base/format.h"
#include "base/ini_file.h"
#include "base/leak_checker.h"
#include "base/module.h"
#include "base/site.h"
#include "base/text.h"

namespace tamrel {

void must(const Status& status) {
    if (status.ok()) return;
    printErrorLine("A step that must work has failed: " + status.message());
    std::abort();
}

TempDirectory::TempDirectory() : TempDirectory("TMPDIR") {}

TempDirectory::TempDirectory(const char* parentVariable) : owner_(getpid()) {
    const char* chosen = std::getenv(parentVariable);
    if (!chosen) chosen = std::getenv("TMPDIR");
    const char* const parent = chosen ? chosen : access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    path_ = HostPath{parent} / "tamrel-XXXXXX";
    // mkdtemp() writes the folder's real name over the Xs in path_ itself.
    if (!mkdtemp(path_.native.data())) must(Status::about(path_.native, Error::kAccessDenied));
}

TempDirectory::~TempDirectory() {
    std::error_code ignored;
    // A forked child has a copy of this object, and its exit must not remove the folder that the
    // parent still uses.
    if (owner_ == getpid()) std::filesystem::remove_all(path_.native, ignored);
}

int testTimeScale() {
    const char* const scale = std::getenv("TAMREL_TEST_TIME_SCALE");
    // Zero, negative numbers and text such as "fast" all give 1.
    return scale ? std::max(std::atoi(scale), 1) : 1;
}

bool testWaitsMayExpire() {
    const char* const mayExpire = std::getenv("TAMREL_TEST_WAITS_MAY_EXPIRE");
    return mayExpire && std::string_view(mayExpire) == "1";
}

TestSite::TestSite(std::string_view id)
    : previousSite_(Site::root()), previousWorkstation_(Workstation::root()) {
    enterWorkstation("PC1", "ALICE");
    must(Site::create(id));
}

TestSite::~TestSite() {
    enterSite(previousSite_, previousWorkstation_);
}

void TestSite::enterWorkstation(std::string_view machine, std::string_view user) const {
    enterSite(folder() / "site", workstations_.path() / toLower(machine));
    Workstation::Identity identity = Workstation::identity();
    // Coming back to a desk with the same user writes nothing.
    if (identity.machine == machine && identity.user == user) return;
    identity.machine = machine;
    identity.user = user;
    must(Workstation::setIdentity(identity));
}

void TestSite::addShare(std::string_view unc) const {
    const HostPath root = folder() / "shares" / join(splitWords(toLower(unc), "\\"), "/");
    std::filesystem::create_directories(root.native);
    must(writeSetting(Site::networkFilePath(), "Shares", unc, root.native));
}

void useFixtureModules() {
    addModuleDirectory(installationRoot() / "fixtures");
}

void stopUsingFixtureModules() {
    removeModuleDirectory(installationRoot() / "fixtures");
}

}  // namespace tamrel
