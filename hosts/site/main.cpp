// tamrel site: stands in for the installer.

#include <algorithm>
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

/// Removes what has appeared in the site's directory, so that a failed attempt can be repeated; but not what
/// was set aside, which may be a user's.
void removeAllBut(const std::vector<FileInfo>& kept) {
    const std::string root(rootOf(Site::programDirectory()));
    for (const FileInfo& entry : listDirectory(root).valueOr({}))
        if (std::ranges::count(kept, entry.name, &FileInfo::name) == 0 && toUpper(entry.name) != kSetAside)
            removeTree(joinPath(root, entry.name)).ignore();
}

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

/// Every entry below the site's root, by its path from there, but the mark. A link is not followed.
void listTree(const std::string& below, std::vector<std::string>& found) {
    for (const FileInfo& entry : listDirectory(joinPath(siteRoot(), below)).valueOr({})) {
        const std::string path = below.empty() ? entry.name : below + "\\" + entry.name;
        if (isTheMark(path)) continue;
        found.push_back(path);
        if (entry.isDirectory() && !entry.isLink) listTree(path, found);
    }
}

std::vector<std::string> entriesOfTheSite() {
    std::vector<std::string> found;
    listTree({}, found);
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

/// What a mark that a creation left whole says it kept.
std::optional<std::vector<std::string>> keptByMark(const File& mark) {
    const Result<std::uint64_t> size = mark.size();
    if (!size || *size < kKeptBegins.size() + kKeptEnds.size()) return std::nullopt;
    Bytes bytes(*size);
    if (!mark.readExactlyAt(0, bytes).ok()) return std::nullopt;
    std::string text(asText(bytes));
    if (!text.starts_with(kKeptBegins) || !text.ends_with(kKeptEnds)) return std::nullopt;
    text = text.substr(kKeptBegins.size(), text.size() - kKeptBegins.size() - kKeptEnds.size());
    std::vector<std::string> kept;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find('\0', start);
        if (end == std::string::npos) return std::nullopt;
        kept.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return kept;
}

/// A database that was there goes with its pre-image file, which may have been made since: a change that the
/// creation was making in it when it was cut off is put back from there.
bool isKeptFile(const std::string& path, const std::vector<std::string>& kept) {
    constexpr std::string_view kPreImages = ".pre";
    return isListed(kept, path) ||
           (path.ends_with(kPreImages) &&
            isListed(kept, std::string_view(path).substr(0, path.size() - kPreImages.size())));
}

/// Moves a file to `to`, or where that is taken, as by what an earlier creation set aside, to `to` with ".1",
/// ".2" and so on added.
Status moveToFreeName(const std::string& from, const std::string& to) {
    constexpr int kNames = 1000;
    Status moved;
    for (int attempt = 0; attempt < kNames; ++attempt) {
        moved = renameFile(from, attempt == 0 ? to : formatText("%s.%d", to.c_str(), attempt));
        if (moved.error() != Error::kAlreadyExists) return moved;
    }
    return moved;
}

/// Sets aside what a creation that was cut off made: every entry that the folder did not hold before it
/// began, which may be half made, and whatever came since, which nobody may lose. Answers how many it moved.
Result<int> setAsideWhatItMade(const std::string& below, const std::vector<std::string>& kept) {
    int moved = 0;
    TAMREL_ASSIGN(const std::vector<FileInfo> entries, listDirectory(joinPath(siteRoot(), below)));
    for (const FileInfo& entry : entries) {
        const std::string path = below.empty() ? entry.name : below + "\\" + entry.name;
        const std::string full = joinPath(siteRoot(), path);
        if (isTheMark(path)) continue;
        if (entry.isDirectory() && !entry.isLink) {
            const bool isKept = isListed(kept, path);
            TAMREL_ASSIGN(const int inside, setAsideWhatItMade(path, kept));
            moved += inside;
            // One that holds the mark stays.
            if (!isKept) removeDirectory(full).ignore();
        } else if (!isKeptFile(path, kept)) {
            const std::string asideRoot = joinPath(siteRoot(), kSetAside);
            if (const Result<FileInfo> found = fileInfo(asideRoot); found && !found->isDirectory())
                return Status{
                    Error::kAlreadyExists,
                    formatText("%s is in the way of what the creation that was cut off made, which is set "
                               "aside there. Move it, and make the site again.",
                               utf8ToAnsi(toHostPath(asideRoot).valueOr(HostPath{}).native))};
            const std::string aside = joinPath(asideRoot, path);
            TAMREL_TRY(createDirectories(directoryOf(aside)));
            TAMREL_TRY(moveToFreeName(full, aside));
            ++moved;
        }
    }
    return moved;
}

Status createSite(const Options& options) {
    TAMREL_ASSIGN(const std::string directory, pathFromArgument(options.directory));
    TAMREL_ASSIGN(const HostPath root, toHostPath(directory));
    Result<std::vector<FileInfo>> before = listDirectory(directory);
    if (!before && before.error() != Error::kPathNotFound) return before.status();
    enterSite(root);
    TAMREL_TRY(Site::checkCreatable(options.id));

    // The mark, held from here to the end, keeps what the folder held before the first creation began. Where
    // one was cut off, what it made goes, and this one begins as it did.
    const std::vector<std::string> entries = entriesOfTheSite();
    ScopeExit undo([&] { removeAllBut(before.valueOr({})); });
    Result<File> mark = Site::takeCreationMark();
    if (mark.error() == Error::kSharingViolation) undo.dismiss();
    TAMREL_TRY(mark.status());
    // Made under the mark's lock, the look counts: another creation may have ended meanwhile.
    if (const Status creatable = Site::checkCreatable(options.id); !creatable.ok()) {
        undo.dismiss();
        if (mark->size().valueOr(1) == 0) {
            mark->close();
            deleteFile(Site::creationMarkPath()).ignore();
        }
        return creatable;
    }
    int setAside = 0;
    if (const std::optional<std::vector<std::string>> kept = keptByMark(*mark)) {
        TAMREL_ASSIGN(setAside, setAsideWhatItMade({}, *kept));
    } else {
        TAMREL_TRY(keepInMark(*mark, entries));
    }

    const Status created = Site::create(options.id, Site::Files::kToFollow);
    if (created.error() == Error::kAlreadyExists) undo.dismiss();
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
                       utf8ToAnsi((root / std::string(kSetAside)).native)));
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
