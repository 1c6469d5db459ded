/*
 * Connects files with the modules that handle them. Each operation asks the loaded modules anew
 * for their file types, matches the file's name against the patterns, and sends the path to the
 * module that owns the matching type. New and Open share one path through the chooser, while a
 * converted file arrives with its module already named.
 */
#include "documents.h"

#include <algorithm>

#include "base/path.h"
#include "tconapi/console.h"
#include "window/choosers.h"

namespace tamrel::console {
namespace {

struct DocumentType {
    FileType files;
    ModuleHandle module;
};

std::vector<DocumentType> documentTypes() {
    std::vector<DocumentType> types;
    for (const ModuleHandle module : TCon_EnumModules()) {
        const LRESULT count = TCon_SendModuleCommand(module, TNL_CMD_GETFILETYPECOUNT);
        // A type that the module refuses to describe, or that has no pattern, is skipped; the
        // module's other types still count.
        for (LRESULT number = 0; number < count; ++number) {
            TNL_FILETYPE type;
            if (TCon_SendModuleCommand(module, TNL_CMD_GETFILETYPE, number, toParam(&type)) &&
                !type.pattern.empty())
                types.push_back({{type.description.str(), type.pattern.str()}, module});
        }
    }
    return types;
}

void chooseDocument(HWND console, decltype(GetOpenFileName)* choose, std::string title, TnlCommand command) {
    const std::vector<DocumentType> types = documentTypes();
    // A module asks before it replaces a file.
    FileChooser chooser{.title = std::move(title), .directory = TCon_GetDataDir(), .confirmOverwrite = false};
    // Same order as in types, so that the chooser's type index can be used on both lists.
    for (const DocumentType& type : types) chooser.types.push_back(type.files);
    const std::optional<FileChoice> choice = choose(console, chooser);
    if (!choice) return;

    // The file's extension says more than the type that happened to be showing.
    std::string path = choice->path();
    const auto byName = std::ranges::find_if(types, [&](const DocumentType& type) {
        return matchesWildcard(type.files.patterns, fileNameOf(path));
    });
    // The first matching type wins, and the chosen one is the fallback. With no types at all, at()
    // would throw; buildMenus() disables New and Open in that case.
    const DocumentType& type = byName != types.end() ? *byName : types.at(choice->type);
    // With the pattern *.bks, a new C:\FRESH gets the extension bks; a name that has an extension
    // keeps it.
    if (command == TNL_CMD_CREATEDOCUMENT && extensionOf(path).empty())
        path = withExtension(path, extensionOf(type.files.patterns));
    TCon_SendModuleCommand(type.module, command, 0, toParam(path.c_str()));
}

}  // namespace

bool hasDocumentTypes() {
    return !documentTypes().empty();
}

void createDocument(HWND console) {
    chooseDocument(console, GetSaveFileName, "New", TNL_CMD_CREATEDOCUMENT);
}

void openDocument(HWND console) {
    chooseDocument(console, GetOpenFileName, "Open", TNL_CMD_OPENDOCUMENT);
}

void openConvertedDocument(std::uint16_t moduleId, const std::string& path) {
    const ModuleHandle module = TCon_FindModule(moduleId);
    const auto fits = [&](const DocumentType& type) {
        return type.module == module && matchesWildcard(type.files.patterns, fileNameOf(path));
    };
    if (std::ranges::any_of(documentTypes(), fits))
        TCon_SendModuleCommand(module, TNL_CMD_OPENDOCUMENT, 0, toParam(path.c_str()));
}

}  // namespace tamrel::console
