// Finding an application on the workstation's drives.
#include "base/file_system.h"
#include "distkit/steps.h"
#include "files/paths.h"
#include "log/reporting.h"
#include "tautil/drives.h"
#include "tautil/text.h"

namespace tamrel {
namespace {

using namespace distkit;

struct Places {
    std::string directories;
    bool subdirectories = true;
};

Places rootsOf(std::string_view drives) {
    Places places;
    for (const char drive : drives) places.directories += formatText("%c:\\;", drive);
    return places;
}

std::optional<Places> placesOf(const SearchBlock& block) {
    if (block.flags & SearchBlock::kFirstLocalDrive) return rootsOf(TaUtil_LocalDrives().substr(0, 1));
    if (block.flags & SearchBlock::kAllLocalDrives) return rootsOf(TaUtil_LocalDrives());
    if (!(block.flags & SearchBlock::kPath)) return std::nullopt;
    return Places{TaUtil_ExpandEnvVars("%PATH%"), (block.flags & SearchBlock::kPathSubdirectories) != 0};
}

std::optional<std::string> findApplication(std::string_view directory, const SearchBlock& block) {
    if (block.application.fileName.empty()) return std::nullopt;
    SWINV_APPREC application;
    TDQ_COPY_APPREC_OLDTONEW(&block, &application);
    for (const FileInfo& entry : listDirectory(directory, block.application.fileName).valueOr({}))
        if (std::string path = joinPath(directory, entry.name);
            TaUtil_MatchAppFile(path, application.matchRule()))
            return path;
    return std::nullopt;
}

bool handOver(const DL_SEARCHCONTEXT& search, const char* directory, const std::string& found) {
    if (!search.match) return true;
    const char drive = driveOf(directory).value_or(0);
    const SavedDirectory saved(drive);
    if (setCurrentDirectory(directory).ok()) setCurrentDrive(drive).ignore();
    return search.match(search.context, search.block, directory, found.c_str(), search.user) != 0;
}

}  // namespace

DlStatus DL_SEARCH(DL_CONTEXT* context, const SearchBlock* block, DL_MATCHPROC match, LPARAM user) {
    if (!block) return kDlBadArgument;
    DL_SEARCHCONTEXT search{context, block, match, user};
    context->set(kDlFoundMatch, false);
    if (const std::optional<Places> places = placesOf(*block))
        PERFORMSEARCH(&search, places->directories.c_str(), places->subdirectories);

    if (context->has(kDlCancelled)) {
        log(*context, kJobRefused);
    } else if (!context->has(kDlFoundMatch)) {
        if (block->flags & SearchBlock::kMustFind)
            fail(*context, kRequiredNotFound, block->application.fileName);
        else
            log(*context, kNotFound, block->application.fileName);
    }
    return kDlOk;
}

DlStatus PERFORMSEARCH(DL_SEARCHCONTEXT* search, const char* directories, int subdirectories) {
    DL_CONTEXT& context = *search->context;
    const ApplicationFields& application = search->block->application;
    const std::string name = (application.title.empty() ? application.fileName : application.title).str();
    if (!mayGoOn(context, kDlSearchStarts, 0, toParam(name.c_str()))) return kDlOk;

    context.set(kDlStopSearch, false);
    for (const std::string& directory : splitWords(textOf(directories), ";")) {
        const Result<std::string> full = fullPath(directory);
        if (full)
            DL_ENUMDIR(full->c_str(), "*.*", attribute::kDirectory, subdirectories, DL_SEARCHENUMCALLBACK,
                       search);
        if (context.has(kDlStopSearch)) break;
    }
    notify(context, kDlSearchEnded);
    return kDlOk;
}

int DL_SEARCHENUMCALLBACK(const char* directory, std::uint16_t, void* user) {
    const auto& search = *static_cast<DL_SEARCHCONTEXT*>(user);
    DL_CONTEXT& context = *search.context;
    bool goesOn = mayGoOn(context, kDlSearchDirectory, 0, toParam(directory));
    if (const auto found = goesOn ? findApplication(directory, *search.block) : std::nullopt) {
        context.set(kDlFoundMatch);
        goesOn = handOver(search, directory, *found) && (search.block->flags & SearchBlock::kAllMatches);
    }
    context.set(kDlStopSearch, !goesOn);
    return goesOn;
}

}  // namespace tamrel
