// tamrel site: stands in for the installer.

#include "base/file_system.h"
#include "base/format.h"
#include "base/path.h"
#include "base/scope_exit.h"
#include "base/site.h"
#include "base/text.h"
#include "host/host.h"
#include "steps.h"

namespace tamrel::site {
namespace {

struct Options {
    std::string directory;
    std::string id;
    bool withSamples = false;
};

Status runSteps(Status (*Step::*action)(), std::string_view failure) {
    for (const Step& step : kSteps) {
        const Status status = step.*action ? (step.*action)() : Status();
        if (!status.ok()) return {status.error(), formatText(failure, step.what, status.message())};
    }
    return {};
}

Status createMissingFiles() {
    return runSteps(&Step::create, "Cannot create the %s: %s");
}

/// Removes what has appeared in the site's directory, so that a failed attempt can be repeated.
void removeAllBut(const std::vector<FileInfo>& kept) {
    const std::string root(rootOf(Site::programDirectory()));
    for (const FileInfo& entry : listDirectory(root).valueOr({}))
        if (std::ranges::count(kept, entry.name, &FileInfo::name) == 0)
            removeTree(joinPath(root, entry.name)).ignore();
}

Status createSite(const Options& options) {
    TAMREL_ASSIGN(const std::string directory, pathFromArgument(options.directory));
    TAMREL_ASSIGN(const HostPath root, toHostPath(directory));
    Result<std::vector<FileInfo>> before = listDirectory(directory);
    if (!before && before.error() != Error::kPathNotFound) return before.status();
    enterSite(root);

    ScopeExit undo([&] { removeAllBut(before.valueOr({})); });
    // What a creation that was cut off left is of no use to anybody, who was refused the site, and may be
    // half made: it is all made again.
    const RemakingFiles remaking(Site::holdsCutOffCreation());
    const Status created = Site::create(options.id, Site::Files::kToFollow);
    if (created.error() == Error::kAlreadyExists) undo.dismiss();
    TAMREL_TRY(created);
    TAMREL_TRY(createMissingFiles());
    if (options.withSamples) TAMREL_TRY(runSteps(&Step::addSamples, "Cannot add the sample %s: %s"));
    TAMREL_TRY(Site::finishCreation());
    undo.dismiss();

    printLine(formatText("Created site %s.", Site::id()));
    std::printf("To work in it: export TAMREL_SITE='%s'\n", replaceAll(root.native, "'", "'\\''").c_str());
    return {};
}

Status completeSite() {
    TAMREL_TRY(Site::check());
    return createMissingFiles();
}

}  // namespace
}  // namespace tamrel::site

int main(int argc, char** argv) {
    tamrel::site::Options options;
    CLI::App app("Create a site: the directory of settings and databases that its workstations share.",
                 "tamrel site");
    app.require_subcommand(1);
    CLI::App* const create = app.add_subcommand("create", "Create a site in a directory that holds none");
    create->add_option("DIR", options.directory, "The site's directory")->required();
    create->add_option("--id", options.id, "The site ID: three letters or digits")->required();
    create->add_flag("--sample", options.withSamples, "Add sample data to try the suite with");
    app.add_subcommand("complete", "Give the current site the files of a new one that it lacks");
    return tamrel::runHost(app, argc, argv, [&] {
        return create->parsed() ? tamrel::site::createSite(options) : tamrel::site::completeSite();
    });
}
