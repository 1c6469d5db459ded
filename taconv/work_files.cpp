#include "work_files.h"

#include "base/format.h"
#include "base/path.h"

namespace tamrel::taconv {
namespace {

constexpr int kNumbers = 4096;

}  // namespace

WorkFiles::~WorkFiles() {
    // With each goes the pre-image file that the engine keeps beside a database in shared use.
    for (const std::string& path : {newPath_, copyPath_})
        if (!path.empty() && deleteFile(path).ok()) deleteFile(path + ".pre").ignore();
}

Status WorkFiles::reserveIn(std::string_view directory) {
    for (int number = 0; number < kNumbers; ++number) {
        const std::string copyPath = joinPath(directory, formatText("TD%X", number));
        const std::string newPath = withExtension(copyPath, "NEW");
        if (fileInfo(copyPath) || fileInfo(newPath)) continue;
        const Result<File> copy =
            File::open(copyPath, {Access::kWrite, Deny::kNone, Creation::kCreateNew, true});
        if (copy.error() == Error::kAlreadyExists) continue;
        TAMREL_TRY(copy);
        copyPath_ = copyPath;
        newPath_ = newPath;
        return {};
    }
    return {Error::kAlreadyExists, formatText("%s: No name is free for a temporary file.", directory)};
}

Status WorkFiles::takeCopyOf(File& original) {
    TAMREL_ASSIGN(File copy, File::open(copyPath_, {Access::kWrite}));
    return copyRest(original, copy);
}

Status WorkFiles::replace(File& original) {
    // Through a replacement, so that the file keeps its owner and mode, and a link to it stays one.
    TAMREL_ASSIGN(File converted, File::open(newPath_));
    TAMREL_ASSIGN(FileReplacement replacement, FileReplacement::begin(original.path()));
    TAMREL_TRY(copyRest(converted, replacement.file()));
    return replacement.commitOver(original);
}

}  // namespace tamrel::taconv
