#pragma once

#include <filesystem>

#include "distkit_testing/jobs.h"
#include "distkit_testing/tree.h"
#include "testing/test.h"

namespace tamrel {

using Texts = std::vector<std::string>;

inline const std::string kStart = "1 Start of Job: T";
inline const std::string kCompleted = "2 Job Completed Successfully";

inline void makeLink(std::string_view link, std::string_view target) {
    must(createDirectories(directoryOf(link)));
    std::filesystem::create_symlink(must(toHostPath(target)).native, must(toHostPath(link)).native);
}

/// A queue with one empty job that keeps backups. Sources lie in C:\SRC, and what jobs change in C:\W.
class JobTest : public SiteTest {
protected:
    /// Replaces a file, copies one into a new directory, and edits a third.
    void addStandardActions() {
        put("C:\\SRC\\A.TXT", "new");
        put("C:\\SRC\\B.TXT", "b");
        put("C:\\W\\A.TXT", "old");
        put("C:\\W\\AUTOEXEC.BAT", "PATH=C:\\DOS\r\n");
        job.copy("C:\\SRC\\A.TXT", copyTo("C:\\W"));
        job.copy("C:\\SRC\\B.TXT", copyTo("C:\\W\\APP"));
        job.add(replacement("C:\\W\\AUTOEXEC.BAT", "C:\\DOS", "C:\\DOS;C:\\APP"));
    }

    TestQueue queue;
    TestJob job{queue};
};

}  // namespace tamrel
