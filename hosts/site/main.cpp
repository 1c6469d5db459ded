// tamrel site: stands in for the installer.

#include <algorithm>
#include <functional>
#include <optional>

#include "base/file.h"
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

/// Where a creation puts what one that was cut off before it made, and whatever else came since.
constexpr std::string_view kSetAside = "CUTOFF";

/// Whether the list names the entry; as the site's drive does, whatever the case.
bool isListed(const std::vector<std::string>& kept, std::string_view path) {
    const std::string wanted = toUpper(path);
    return std::ranges::any_of(kept, [&](const std::string& entry) { return toUpper(entry) == wanted; });
}

/// What the creation's mark holds: the entries that the site's folder held before the creation began, below
/// its root, each ended by a NUL, between these two. A mark that lacks the end was cut off as it was made.
constexpr std::string_view kKeptBegins{"KEPT\0", 5};
constexpr std::string_view kKeptEnds{"END\0", 4};

std::string siteRoot() {
    return std::string(rootOf(Site::programDirectory()));
}

/// The mark, and what was set aside, are no part of what a creation finds or makes.
bool isTheMark(const std::string& path) {
    return toUpper(joinPath(siteRoot(), path)) == toUpper(Site::creationMarkPath()) ||
           toUpper(path) == kSetAside;
}

/// What a folder below the site's root holds. One that cannot be read fails, as what it holds would be taken
/// for a creation's own; one that is missing, or too deep to reach, holds nothing that anybody can take.
Result<std::vector<FileInfo>> listFolder(const std::string& below) {
    Result<std::vector<FileInfo>> entries = listDirectory(joinPath(siteRoot(), below));
    if (entries) return entries;
    const Error error = entries.error();
    if (error == Error::kPathNotFound || error == Error::kFileNotFound || error == Error::kTooLong)
        return std::vector<FileInfo>();
    return entries.status();
}

/// Every entry below the site's root, by its path from there, but the mark. A link is not followed.
Status listTree(const std::string& below, std::vector<std::string>& found) {
    TAMREL_ASSIGN(const std::vector<FileInfo> entries, listFolder(below));
    for (const FileInfo& entry : entries) {
        const std::string path = below.empty() ? entry.name : below + "\\" + entry.name;
        if (isTheMark(path)) continue;
        found.push_back(path);
        if (entry.isDirectory() && !entry.isLink) TAMREL_TRY(listTree(path, found));
    }
    return {};
}

Result<std::vector<std::string>> entriesOfTheSite() {
    std::vector<std::string> found;
    TAMREL_TRY(listTree({}, found));
    return found;
}

Status keepInMark(File& mark, const std::vector<std::string>& kept) {
    std::string text(kKeptBegins);
    for (const std::string& path : kept) (text += path) += '\0';
    text += kKeptEnds;
    TAMREL_TRY(mark.resize(0));
    TAMREL_TRY(mark.writeAt(0, asBytes(text)));
    return mark.sync();
}

/// What a mark that a creation left whole says it kept; nothing for one that was cut off as it was made. A
/// mark that cannot be read fails, as taking it for one cut off would keep all that the creation made.
Result<std::optional<std::vector<std::string>>> keptByMark(const File& mark) {
    TAMREL_ASSIGN(const std::uint64_t size, mark.size());
    if (size < kKeptBegins.size() + kKeptEnds.size()) return std::optional<std::vector<std::string>>();
    Bytes bytes(size);
    TAMREL_TRY(mark.readExactlyAt(0, bytes));
    std::string text(asText(bytes));
    if (!text.starts_with(kKeptBegins) || !text.ends_with(kKeptEnds))
        return std::optional<std::vector<std::string>>();
    text = text.substr(kKeptBegins.size(), text.size() - kKeptBegins.size() - kKeptEnds.size());
    std::vector<std::string> kept;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find('\0', start);
        if (end == std::string::npos) return std::optional<std::vector<std::string>>();
        kept.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return std::optional(std::move(kept));
}

/// A database that was there goes with its pre-image file, which may have been made since: a change that the
/// creation was making in it when it was cut off is put back from there.
bool isKeptFile(const std::string& path, const std::vector<std::string>& kept) {
    constexpr std::string_view kPreImages = ".pre";
    return isListed(kept, path) ||
           (path.ends_with(kPreImages) &&
            isListed(kept, std::string_view(path).substr(0, path.size() - kPreImages.size())));
}

/// Hands each file below `below` that the list does not keep to `made`, and then removes each folder that it
/// does not keep and that is empty. Answers how many files it handed.
Result<int> forEachMadeFile(const std::string& below, const std::vector<std::string>& kept,
                            const std::function<Status(const std::string& path)>& made) {
    int handed = 0;
    TAMREL_ASSIGN(const std::vector<FileInfo> entries, listFolder(below));
    for (const FileInfo& entry : entries) {
        const std::string path = below.empty() ? entry.name : below + "\\" + entry.name;
        if (isTheMark(path)) continue;
        if (entry.isDirectory() && !entry.isLink) {
            TAMREL_ASSIGN(const int inside, forEachMadeFile(path, kept, made));
            handed += inside;
            // One that holds the mark stays.
            if (!isListed(kept, path)) removeDirectory(joinPath(siteRoot(), path)).ignore();
        } else if (!isKeptFile(path, kept)) {
            TAMREL_TRY(made(path));
            ++handed;
        }
    }
    return handed;
}

/// Sets aside, below `aside`, what a creation that was cut off made: every entry that the folder did not hold
/// before it began, which may be half made, and whatever came since, which nobody may lose. Answers how many
/// it moved.
Result<int> setAsideWhatItMade(const std::vector<std::string>& kept, const std::string& aside) {
    return forEachMadeFile({}, kept, [&](const std::string& path) {
        const std::string to = joinPath(aside, path);
        TAMREL_TRY(createDirectories(directoryOf(to)));
        return renameFile(joinPath(siteRoot(), path), to);
    });
}

/// Deletes what a creation that failed made, so that it can be repeated: every entry that the folder did not
/// hold when it began, at any depth. What was set aside stays.
void removeWhatItMade(const std::vector<std::string>& found) {
    // As much as it can: whatever stays is made again or set aside by the next creation.
    (void)forEachMadeFile({}, found, [](const std::string& path) {
        deleteFile(joinPath(siteRoot(), path), ReadOnlyFile::kAllow).ignore();
        return Status();
    });
}

/// A folder of its own in CUTOFF for each creation that sets aside, so that nothing that an earlier one set
/// aside is in the way, and a database stays beside its pre-image file.
Result<std::string> folderToSetAsideIn() {
    const std::string setAside = joinPath(siteRoot(), kSetAside);
    if (const Result<FileInfo> found = fileInfo(setAside); found && !found->isDirectory())
        return Status{
            Error::kAlreadyExists,
            formatText("%s is in the way of the folder where a creation sets aside what one that was "
                       "cut off made. Move it, and make the site again.",
                       utf8ToAnsi(toHostPath(setAside).valueOr(HostPath{}).native))};
    for (int number = 1;; ++number) {
        const std::string folder = joinPath(setAside, std::to_string(number));
        if (!fileInfo(folder)) return folder;
    }
}

Status createSite(const Options& options) {
    TAMREL_ASSIGN(const std::string directory, pathFromArgument(options.directory));
    TAMREL_ASSIGN(const HostPath root, toHostPath(directory));
    if (const Result<std::vector<FileInfo>> held = listDirectory(directory);
        !held && held.error() != Error::kPathNotFound)
        return held.status();
    enterSite(root);
    TAMREL_TRY(Site::checkCreatable(options.id));

    // The mark, held from here to the end, keeps what the folder held before the first creation began. Where
    // one was cut off, what it made goes, and this one begins as it did. A failure takes back what this one
    // made, and the mark too where this one wrote it; one that was there stays for the next.
    TAMREL_ASSIGN(std::vector<std::string> entries, entriesOfTheSite());
    // Nothing is taken back without the mark's lock, as another creation may be making what the folder
    // holds; at most the folders for the mark stay.
    Result<File> mark = Site::takeCreationMark();
    TAMREL_TRY(mark.status());
    bool wroteTheMark = false;
    ScopeExit undo([&] {
        removeWhatItMade(entries);
        if (!wroteTheMark) return;
        Site::dropCreationMark(*std::move(mark)).ignore();
        if (!isListed(entries, fileNameOf(Site::programDirectory())))
            removeDirectory(Site::programDirectory()).ignore();
    });
    // Made under the mark's lock, the look counts: another creation may have ended meanwhile.
    if (const Status creatable = Site::checkCreatable(options.id); !creatable.ok()) {
        undo.dismiss();
        if (mark->size().valueOr(1) == 0) Site::dropCreationMark(*std::move(mark)).ignore();
        return creatable;
    }
    int setAside = 0;
    std::string aside;
    TAMREL_ASSIGN(const std::optional<std::vector<std::string>> kept, keptByMark(*mark));
    if (kept) {
        TAMREL_ASSIGN(aside, folderToSetAsideIn());
        TAMREL_ASSIGN(setAside, setAsideWhatItMade(*kept, aside));
        // What a failure takes back from here on is this creation's alone.
        TAMREL_ASSIGN(entries, entriesOfTheSite());
    } else {
        wroteTheMark = true;
        TAMREL_TRY(keepInMark(*mark, entries));
    }

    const Status created = Site::create(options.id, Site::Files::kToFollow);
    if (created.error() == Error::kAlreadyExists) {
        // Another creation ended between the look above and this one: what the folder holds is its.
        undo.dismiss();
        if (wroteTheMark) Site::dropCreationMark(*std::move(mark)).ignore();
    }
    TAMREL_TRY(created);
    TAMREL_TRY(createMissingFiles());
    if (options.withSamples) TAMREL_TRY(runSteps(&Step::addSamples, "Cannot add the sample %s: %s"));
    TAMREL_TRY(Site::finishCreation(*std::move(mark)));
    undo.dismiss();

    printLine(formatText("Created site %s.", Site::id()));
    if (setAside > 0)
        printLine(
            formatText("What the creation that was cut off before had made, and all else that came since, "
                       "is in %s.",
                       utf8ToAnsi(toHostPath(aside).valueOr(HostPath{}).native)));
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
