// A site as an object. Its texts are OEM, like its record's.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/export.h"
#include "tefsite/records.h"
#include "window/types.h"

namespace tamrel {

class TCSITELIST;

class TAMREL_API TCSITE {
public:
    /// A site without ID or parent, which "DIRECT" reaches every 30 minutes from now on.
    TCSITE();
    explicit TCSITE(const SITE_STRUCT& record) : record_(record) {}

    /// Runs the dialog of the site tree, for a site with an open list as its container. -1 if that cannot be
    /// shown, else 0: whatever the user changed is saved by then.
    int EDIT(HWND owner);
    /// Lets the user fill in the record, and does not save it. -1 when that is cancelled, else 0.
    int PROMPTNEWSITE(HWND owner);

    const SITE_STRUCT& GET() const { return record_; }
    void SET(const SITE_STRUCT& record) { record_ = record; }

    /// A name or ID that is too long is cut.
    std::string GETSITENAME() const { return record_.Site_Name.str(); }
    void SETSITENAME(std::string_view name) { record_.Site_Name.assignCut(name); }
    std::string GETSITEID() const { return record_.Site_ID.str(); }
    void SETSITEID(std::string_view id) { record_.Site_ID.assignCut(id); }
    /// Empty for none. Set the site's own ID first.
    std::string GETPARENTSITEID() const { return record_.parentId(); }
    void SETPARENTSITEID(std::string_view parent) { record_.setParentId(parent); }
    /// A path that is too long is refused.
    std::string GETSITEPATH() const { return record_.Site_NetPath.str(); }
    [[nodiscard]] bool SETSITEPATH(std::string_view path) { return record_.Site_NetPath.assign(path); }

    void SETCONTAINERLINK(const TCSITELIST* list);
    /// Null also once that list is gone.
    TCSITELIST* GETCONTAINERLINK() const;

    /// The setters answer the value that they replace.
    std::uint32_t GETENCODEDPASSWORD() const { return record_.Site_Password; }
    std::uint32_t SETENCODEDPASSWORD(std::uint32_t encoded);
    std::uint32_t GETACCESSSETTINGS() const { return record_.Site_Security; }
    std::uint32_t SETACCESSSETTINGS(std::uint32_t settings);

private:
    SITE_STRUCT record_;
};

/// Null without memory.
TAMREL_EXPORT TCSITE* TEFSITE_TCSITE_NEW();
TAMREL_EXPORT int TEFSITE_TCSITE_DELETE(TCSITE* site);

}  // namespace tamrel
