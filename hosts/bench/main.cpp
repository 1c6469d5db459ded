// tamrel-bench: runs the areas, each a program of its own in bench/, once with their files on a memory file
// system and once on a disk.

#include <linux/magic.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <cstdlib>

#include "base/file_system.h"
#include "base/format.h"
#include "base/module.h"
#include "base/process.h"
#include "base/text.h"
#include "host/host.h"

namespace tamrel {
namespace {

constexpr const char* kEveryArea = "all";

HostPath areaFolder() {
    return installationRoot() / "bench";
}

std::vector<std::string> listAreas() {
    std::vector<std::string> areas;
    for (const FileInfo& entry : listDirectory(toDosPath(areaFolder()).valueOr("")).valueOr({}))
        if (entry.isExecutable) areas.push_back(entry.name);
    return areas;
}

struct Medium {
    std::string name;
    std::string folder;
};

bool isInMemory(const std::string& folder) {
    struct statfs about {};
    return statfs(folder.c_str(), &about) == 0 &&
           (about.f_type == TMPFS_MAGIC || about.f_type == RAMFS_MAGIC);
}

/// The folders must be what their names say, or the figures would mislead.
Status checkMedium(const Medium& medium) {
    if (access(medium.folder.c_str(), W_OK) != 0)
        return {Error::kPathNotFound,
                formatText("The folder for the %s cases, %s, is not a folder that can be "
                           "written.",
                           medium.name, medium.folder)};
    if (isInMemory(medium.folder) != (medium.name == "memory"))
        return {Error::kGeneralFailure,
                formatText("The folder for the %s cases, %s, is on %s file system.", medium.name,
                           medium.folder, medium.name == "memory" ? "a disk's" : "a memory")};
    return {};
}

Status runAreas(const std::vector<std::string>& areas, const std::vector<Medium>& media) {
    for (const Medium& medium : media) TAMREL_TRY(checkMedium(medium));
    std::vector<std::string> failures;
    for (const Medium& medium : media) {
        for (const std::string& area : areas) {
            TAMREL_ASSIGN(Process process,
                          Process::start({.program = areaFolder() / area,
                                          .environment = {"TMPDIR=" + medium.folder,
                                                          "TAMREL_BENCH_MEDIUM=" + medium.name}}));
            if (process.wait() != 0) failures.push_back(formatText("%s on %s", area, medium.name));
        }
    }
    if (failures.empty()) return {};
    return {Error::kGeneralFailure, formatText("Missed a target or failed: %s.", join(failures, ", "))};
}

std::string defaultDiskFolder() {
    const char* const chosen = std::getenv("TAMREL_BENCH_DISK");
    return chosen ? chosen : "/var/tmp";
}

}  // namespace
}  // namespace tamrel

int main(int argc, char** argv) {
    using namespace tamrel;
    const std::vector<std::string> areas = listAreas();
    std::vector<std::string> choices = areas;
    choices.emplace_back(kEveryArea);

    std::string chosen;
    std::string on = "both";
    Medium memory{"memory", "/dev/shm"};
    Medium disk{"disk", defaultDiskFolder()};
    CLI::App app(
        "Measure the suite. Prints AREA.CASE, where its files lay, the ratio of the medians and its "
        "target for each case, and ends with 1 if a figure misses its target.",
        "tamrel-bench");
    app.add_option("AREA", chosen, "What to measure")->required()->check(CLI::IsMember(choices));
    app.add_option("--on", on, "Where the files lie")
        ->check(CLI::IsMember({"memory", "disk", "both"}))
        ->capture_default_str();
    app.add_option("--memory", memory.folder, "A folder on a memory file system")->capture_default_str();
    app.add_option("--disk", disk.folder, "A folder on a disk file system (TAMREL_BENCH_DISK)")
        ->capture_default_str();
    return runHost(app, argc, argv, [&] {
        std::vector<Medium> media;
        if (on != "disk") media.push_back(memory);
        if (on != "memory") media.push_back(disk);
        return runAreas(chosen == kEveryArea ? areas : std::vector{chosen}, media);
    });
}
