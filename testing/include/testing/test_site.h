#pragma once

#include <string>
#include <string_view>

#include "base/drives.h"
#include "base/status.h"

namespace tamrel {

/// Stops the program unless a step of a fixture has worked; gives a Result's value.
void must(const Status& status);
template <typename T>
T must(Result<T> result) {
    must(result.status());
    return *std::move(result);
}

/// A new folder, on a memory file system if there is one, that goes with this object.
class TempDirectory {
public:
    TempDirectory();
    /// The same, in the folder that the environment variable names when it is set.
    explicit TempDirectory(const char* parentVariable);
    TempDirectory(const TempDirectory&) = delete;
    TempDirectory& operator=(const TempDirectory&) = delete;
    ~TempDirectory();

    const HostPath& path() const { return path_; }

private:
    HostPath path_;
    int owner_;
};

/// A site without databases, in a temporary folder. The process, and whatever it starts, works in it as
/// the workstation "PC1" with the user "ALICE". Use "C:\..." for scratch files, and Site::dataDirectory().
/// Workstations are kept apart from the site, in TAMREL_TEST_WORKSTATIONS when it is set, as they are on
/// machines that share a site on a file server.
class TestSite {
public:
    explicit TestSite(std::string_view id = "ABC");
    TestSite(const TestSite&) = delete;
    TestSite& operator=(const TestSite&) = delete;
    ~TestSite();

    /// Makes this process that workstation, which is created on first use with a node address of its own.
    void enterWorkstation(std::string_view machine, std::string_view user) const;

    /// Adds "\\SERVER\SHARE" to the network file, as a new empty folder.
    void addShare(std::string_view unc) const;

    /// The temporary folder that holds it all.
    const HostPath& folder() const { return folder_.path(); }

private:
    TempDirectory folder_;
    TempDirectory workstations_{"TAMREL_TEST_WORKSTATIONS"};
    HostPath previousSite_;
    HostPath previousWorkstation_;
};

/// How many times slower than this machine the folder of the sites is, as TAMREL_TEST_TIME_SCALE says (1
/// when it is unset): a test that races the product's own waits among many processes takes fewer of them
/// where it is above 1, as on a file server, so that it still shows what it claims within those waits.
int testTimeScale();

/// Whether a wait for the licence system may run out among many contending processes without failing the
/// test, as TAMREL_TEST_WAITS_MAY_EXPIRE=1 says of a server too slow for them all: the limits that the test
/// shows still hold, and a wait that ran out is counted apart.
bool testWaitsMayExpire();

/// Lets the modules and programs made by tamrel_fixture() be found as if they were installed.
void useFixtureModules();

/// Makes them unknown again, as they are when a test starts.
void stopUsingFixtureModules();

}  // namespace tamrel
