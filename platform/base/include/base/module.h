#pragma once

// Code bound at run time. It comes from the installation only, whatever directory a name is given with.

#include <string>
#include <string_view>
#include <vector>

#include "base/drives.h"
#include "base/export.h"
#include "base/status.h"

namespace tamrel {

/// The folder above bin/ and lib/, wherever the suite was built or installed.
TAMREL_API HostPath installationRoot();

/// One of the suite's programs: "TACONV.EXE" and "taconv" both give bin/taconv.
TAMREL_API Result<HostPath> findInstalledProgram(std::string_view name);

/// The file names of the installed modules that match, such as "*.tnl", sorted.
TAMREL_API std::vector<std::string> listInstalledModules(std::string_view pattern);

/// Searches one more folder for modules and programs, ahead of the installation. Tests put their doubles
/// there.
TAMREL_API void addModuleDirectory(const HostPath& directory);

/// Searches that folder no more, however often it was added.
TAMREL_API void removeModuleDirectory(const HostPath& directory);

/// For trace lines: the module or program that called into the module which asks, such as "TINV". Empty if
/// there is none.
TAMREL_API std::string callingModuleName();

/// A library or plug-in. Its code stays in memory until the process ends, because a module may be freed
/// under its own call; so this is a plain value, and nothing needs to be released.
class TAMREL_API Module {
public:
    /// Ignores case and any directory. "VELNET7" and "VELNET7.DLL" are libvelnet7.so; "TMET" is that or
    /// else tmet.tnl; any other extension is the file's own. kFileNotFound or kBadFormat on failure.
    static Result<Module> load(std::string_view name);
    /// The module if it is in this process already, linked or loaded.
    static std::optional<Module> findLoaded(std::string_view name);

    /// Null if the module itself does not export the name, as given or in upper case.
    void* findSymbol(std::string_view name) const;
    template <typename Function>
    Function* find(std::string_view name) const {
        return reinterpret_cast<Function*>(findSymbol(name));
    }

    /// Such as "tmet.tnl".
    const std::string& fileName() const { return fileName_; }
    /// Where the module is told that it lies: in the site's program directory.
    std::string path() const;

    bool operator==(const Module& other) const { return handle_ == other.handle_; }

private:
    Module(void* handle, std::string fileName) : handle_(handle), fileName_(std::move(fileName)) {}

    void* handle_;
    std::string fileName_;
};

}  // namespace tamrel
