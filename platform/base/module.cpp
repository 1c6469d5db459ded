/*
 * Finds installed modules and programs on the host and looks up symbols in loaded modules. A
 * requested name is reduced to a lower-case file name, turned into the host's spellings and
 * searched for in the added directories first, then in the installation's own folder. Loading a
 * module and finding one already loaded share this search, so a name leads both to the same file
 * while the directories stay unchanged. The list of added directories belongs to the whole
 * process, and a change to it affects the next search.
 */
#include "base/module.h"

#include <dlfcn.h>
#include <execinfo.h>
#include <link.h>
#include <unistd.h>

#include <array>
#include <set>
#include <span>

#include "base/path.h"
#include "base/site.h"
#include "base/text.h"
#include "drive_map.h"
#include "host.h"

namespace tamrel {
namespace {

std::vector<HostPath>& extraDirectories() {
    static std::vector<HostPath> directories;
    return directories;
}

std::vector<HostPath> searchedDirectories(std::string_view installedFolder) {
    std::vector<HostPath> directories = extraDirectories();
    directories.push_back(installationRoot() / installedFolder);
    return directories;
}

// Directories form the outer loop, so an earlier directory wins with any of the names, even over a
// later one that holds the preferred name.
std::optional<HostPath> findInstalled(std::string_view folder, const std::vector<std::string>& fileNames) {
    for (const HostPath& directory : searchedDirectories(folder)) {
        for (const std::string& fileName : fileNames) {
            const HostPath path = base::descend(directory, fileName).valueOr({}).path;
            if (access(path.c_str(), F_OK) == 0 && !base::isHostDirectory(path)) return path;
        }
    }
    return std::nullopt;
}

// FOO.DLL is looked for as libfoo.so only, FOO as libfoo.so and then foo.tnl, and FOO.TNL as
// foo.tnl only.
std::optional<HostPath> findModuleFile(std::string_view name) {
    const std::string fileName = toLower(fileNameOf(name));
    const std::string library = "lib" + stemOf(fileName) + ".so";
    const std::string extension = extensionOf(fileName);
    if (extension.empty()) return findInstalled("lib", {library, withExtension(fileName, "tnl")});
    return findInstalled("lib", {extension == "dll" ? library : fileName});
}

/// dlsym also searches the libraries that a module links.
bool belongsTo(void* handle, void* symbol) {
    // The dynamic loader keeps one link map per loaded object, so equal pointers mean that the
    // symbol lies in the module itself.
    link_map* module = nullptr;
    link_map* owner = nullptr;
    Dl_info info;
    return dlinfo(handle, RTLD_DI_LINKMAP, &module) == 0 &&
           dladdr1(symbol, &info, reinterpret_cast<void**>(&owner), RTLD_DL_LINKMAP) && module == owner;
}

}  // namespace

HostPath installationRoot() {
    static const HostPath root = [] {
        Dl_info thisLibrary{};
        // An address inside this library leads to its file, and the root is two levels up: /opt/x
        // for /opt/x/lib/liby.so.
        dladdr(reinterpret_cast<void*>(&extraDirectories), &thisLibrary);
        return base::parentOf(base::parentOf(base::canonical({thisLibrary.dli_fname})));
    }();
    return root;
}

Result<HostPath> findInstalledProgram(std::string_view name) {
    const std::string fileName = toLower(fileNameOf(name));
    if (auto path = findInstalled("bin", {extensionOf(fileName) == "exe" ? stemOf(fileName) : fileName}))
        return *std::move(path);
    return Status::about(name, Error::kFileNotFound);
}

std::vector<std::string> listInstalledModules(std::string_view pattern) {
    std::set<std::string> names;
    for (const HostPath& directory : searchedDirectories("lib"))
        for (const std::string& name : base::listHostDirectory(directory).valueOr({}))
            if (matchesWildcard(pattern, name)) names.insert(utf8ToAnsi(name));
    return {names.begin(), names.end()};
}

void addModuleDirectory(const HostPath& directory) {
    // Inserted in front, so the directory added last is searched first.
    extraDirectories().insert(extraDirectories().begin(), directory);
}

void removeModuleDirectory(const HostPath& directory) {
    // Erases every equal entry, so one call undoes repeated additions.
    std::erase(extraDirectories(), directory);
}

std::string callingModuleName() {
    Dl_info asker{};
    // The return address lies in the module that asks. The walk outward skips frames until it
    // reaches that module, and the next frame of a different module names the caller: libfoo.so
    // gives FOO.
    dladdr(__builtin_return_address(0), &asker);
    std::array<void*, 64> frames;
    bool reachedAsker = false;
    for (void* const frame : std::span(frames).first(backtrace(frames.data(), frames.size()))) {
        Dl_info module{};
        if (!dladdr(frame, &module)) continue;
        if (module.dli_fbase == asker.dli_fbase) {
            reachedAsker = true;
        } else if (reachedAsker) {
            const std::string name = toUpper(stemOf(utf8ToAnsi(textOf(module.dli_fname))));
            return name.starts_with("LIB") ? name.substr(3) : name;
        }
    }
    return "";
}

Result<Module> Module::load(std::string_view name) {
    const std::optional<HostPath> path = findModuleFile(name);
    if (!path) return Status::about(name, Error::kFileNotFound);
    // RTLD_NOW makes an unresolved symbol fail here instead of at a later call. RTLD_NODELETE
    // keeps the code mapped even after the handle is closed, so addresses from findSymbol() stay
    // valid.
    void* const handle = dlopen(path->c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!handle)
        return Status(Error::kBadFormat, Status::about(name, Error::kBadFormat).message() + " (" +
                                             utf8ToAnsi(textOf(dlerror())) + ")");
    return Module(handle, utf8ToAnsi(fileNameOf(path->native)));
}

std::optional<Module> Module::findLoaded(std::string_view name) {
    const std::optional<HostPath> path = findModuleFile(name);
    // RTLD_NOLOAD yields a handle only if the module is already in the process, so asking never
    // runs its initializers.
    void* const handle = path ? dlopen(path->c_str(), RTLD_NOW | RTLD_NOLOAD) : nullptr;
    if (!handle) return std::nullopt;
    return Module(handle, utf8ToAnsi(fileNameOf(path->native)));
}

void* Module::findSymbol(std::string_view name) const {
    for (const std::string& spelling : {std::string(name), toUpperAscii(name)})
        if (void* const symbol = dlsym(handle_, spelling.c_str()); symbol && belongsTo(handle_, symbol))
            return symbol;
    return nullptr;
}

std::string Module::path() const {
    return joinPath(Site::programDirectory(), fileName_);
}

}  // namespace tamrel
