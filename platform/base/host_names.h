#pragma once

// One file name, between DOS and the host.

#include <optional>
#include <string>
#include <string_view>

#include "base/drives.h"

namespace tamrel::base {

/// Spells any name of the host in ANSI, with escapes where DOS has no spelling.
std::string toDosName(std::string_view hostName);
/// The reverse. Nothing if the text is no file name.
std::optional<std::string> toHostName(std::string_view dosName);

/// How a directory spells a name that it does not hold exactly: in another case if it holds that, else as
/// given. Nothing if there is no such directory.
std::optional<std::string> findSpelling(const HostPath& directory, std::string_view hostName);

/// While listings are kept: the directory that a path spelled in another case has been found to be, until
/// this process changes the directory that holds it. Spares finding it again for every file inside.
std::optional<HostPath> knownSpelling(const HostPath& spelled);
void rememberSpelling(const HostPath& spelled, const HostPath& found);

/// Changes to a directory that this process makes itself. Telling of them keeps the directory's index
/// usable, so that filling a directory does not list it for every new file.
class DirectoryChange {
public:
    /// Made just before the entry at `path` is added or removed.
    explicit DirectoryChange(const HostPath& path);

    void added() const { record({}, name_); }
    void removed() const { record(name_, {}); }
    /// The entry now has another name in the same directory.
    void renamedTo(const HostPath& path) const;

private:
    /// Either name may be empty.
    void record(const std::string& removed, const std::string& added) const;

    HostPath directory_;
    std::string name_;
    bool indexWasCurrent_ = false;
    bool indexWasTrusted_ = false;
};

}  // namespace tamrel::base
