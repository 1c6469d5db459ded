// The drafts that a dead run leaves, as the next run finds them.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/file_system.h"
#include "base/path.h"
#include "base/site.h"
#include "files/drafts.h"
#include "testing/child_process.h"
#include "testing/test.h"

namespace tamrel {
namespace {

std::vector<std::string> draftsIn(std::string_view directory) {
    std::vector<std::string> names;
    for (const FileInfo& entry : must(listDirectory(directory, "~*.TMP"))) names.push_back(entry.name);
    return names;
}

TEST_F(SiteTest, WhatADeadRunListedIsRemovedButNotANameThatProvedTaken) {
    must(createDirectories("C:\\W"));
    // A run dies with three drafts made, where the second name of its list was another's file already.
    ASSERT_EQ(runInChild([]() -> int {
                  const distkit::DraftNames drafts;
                  std::vector<FileReplacement> made;
                  made.push_back(must(FileReplacement::begin("C:\\W\\A.TXT")));
                  const std::string first = fileNameOf(made.back().file().path());
                  // Made as by another workstation: not through this run's drafts.
                  File other = must(File::open(joinPath("C:\\W", first.substr(0, 5) + "001.TMP"),
                                               {Access::kReadWrite, Deny::kNone, Creation::kCreateNew}));
                  must(other.write(asBytes(std::string_view("another's"))));
                  for (const char* target : {"C:\\W\\B.TXT", "C:\\W\\C.TXT"})
                      made.push_back(must(FileReplacement::begin(target)));
                  std::_Exit(0);  // as a death would, leaving the drafts and their list
              }),
              0);
    ASSERT_EQ(draftsIn("C:\\W").size(), 4u);
    ASSERT_EQ(must(listDirectory(Workstation::windowsDirectory(), "DRFT*.LST")).size(), 1u);

    distkit::DraftNames::removeLeftovers();
    const std::vector<std::string> left = draftsIn("C:\\W");
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(must(readTextFile(joinPath("C:\\W", left[0]))), "another's");
    EXPECT_TRUE(must(listDirectory(Workstation::windowsDirectory(), "DRFT*.LST")).empty());
}

}  // namespace
}  // namespace tamrel
