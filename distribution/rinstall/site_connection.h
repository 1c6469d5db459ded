#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/bytes.h"
#include "base/status.h"

namespace tamrel::rinstall {

/// The way to the directory above a site's data path. It undoes only what it did itself.
class SiteConnection {
public:
    /// Gives that directory as a drive path. `login` is the extra data of the site's DIRECT configuration,
    /// which only a network path needs. A failure leaves nothing to undo.
    Result<std::string> open(std::string_view dataPath, ByteView login);
    void close();

private:
    Status logIn(const std::string& server, ByteView storedLogin);

    std::optional<char> mappedDrive_;
    std::string server_;  ///< Empty unless the login is ours.
    std::string user_;
};

}  // namespace tamrel::rinstall
