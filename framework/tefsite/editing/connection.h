#pragma once

#include "tefsite/site_list.h"

namespace tamrel::tefsite {

/// A site's configuration for one connection method: the stored one with the site's present data path, or
/// else one that the method has prepared.
class Connection {
public:
    Connection(HWND owner, TCSITELIST& list, const SITE_STRUCT& site, const FTL_REC& method);
    /// For the site's own method.
    Connection(HWND owner, TCSITELIST& list, const SITE_STRUCT& site);

    /// False also when the configuration could be neither read nor prepared.
    bool run(FtlCommand command);
    /// Writes nothing when the stored configuration is the same, or the method could not prepare one.
    SiteStatus save();
    /// Lets the user change the configuration, and saves it or says why not.
    void configure();

private:
    HWND owner_;
    TCSITELIST& list_;
    FTL_SITE_CONFIG config_;
    FTL_SITE_CONFIG stored_;
    SiteStatus read_;
    bool usable_;
};

}  // namespace tamrel::tefsite
