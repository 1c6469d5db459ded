/*
 * Decides whether a file can be printed to, keeps a text in a temporary file while a callback uses
 * it, and looks up the optional mail library. Each answer comes from trying the thing itself: a
 * probe file is created, or the library is loaded and asked.
 */
#include "destinations.h"

#include "base/drives.h"
#include "base/file_system.h"
#include "base/format.h"
#include "base/module.h"
#include "base/path.h"
#include "base/scope_exit.h"
#include "base/site.h"

namespace tamrel::print {
namespace {

constexpr unsigned kProbeNames = 100;

// Tries 000000.TMP to 000099.TMP and creates only a new file, so an existing one is never
// overwritten. A taken name moves on to the next; any other error, or 100 taken names, means no.
bool isWritableDirectory(std::string_view directory) {
    for (unsigned number = 0; number < kProbeNames; ++number) {
        const std::string path = joinPath(directory, formatText("%06u.TMP", number));
        Result<File> probe =
            File::open(path, {.access = Access::kWrite, .creation = Creation::kCreateNew, .ownerOnly = true});
        if (probe.error() == Error::kAlreadyExists) continue;
        if (!probe) return false;
        const bool written = probe->write(asBytes("x")).ok();
        probe->close();
        deleteFile(path).ignore();
        return written;
    }
    return false;
}

}  // namespace

bool canPrintToFile(std::string_view path) {
    const Result<std::string> full = fullPath(path);
    return full && isValidFileName(fileNameOf(path)) && !directoryExists(*full) &&
           isWritableDirectory(directoryOf(*full));
}

TptPrintResult withTemporaryFile(std::string_view text,
                                 const std::function<TptPrintResult(const std::string&)>& use) {
    Result<File> file = File::createUnique(Workstation::tempDirectory(), "~", "TMP", /*ownerOnly=*/true);
    if (!file) return kTptFailed;
    const std::string path = file->path();
    // Set up before the write, so the file is deleted on a failed write too, and otherwise only
    // after `use` has returned.
    const ScopeExit remove([&] { deleteFile(path).ignore(); });
    const bool written = file->write(asBytes(text)).ok();
    file->close();
    return written ? use(path) : kTptFailed;
}

std::optional<Mailer> Mailer::find() {
    const Result<Module> library = Module::load("VELMAIL7.DLL");
    if (!library) return {};
    const auto isAvailable = library->find<int()>("TMailIsMailAvailable");
    const auto sendDocuments = library->find<SendDocuments>("TMailSendDocuments");
    // Both functions must be present before the first is called, and an answer of 0 counts as no
    // mail.
    if (!isAvailable || !sendDocuments || isAvailable() == 0) return {};
    return Mailer(sendDocuments);
}

}  // namespace tamrel::print
