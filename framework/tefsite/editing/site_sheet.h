#pragma once

#include <set>
#include <string>

#include "tefsite/site_list.h"
#include "velgui/property_sheet.h"
#include "velgui/tree.h"

namespace tamrel::tefsite {

/// Sent to the pages when the user has confirmed a new site. lParam: its SITE_STRUCT.
constexpr UINT kNewSiteMessage = 1126;

/// The tree of sites, beside the pages of the one that is selected.
class SiteSheet : public PropertySheet {
public:
    SiteSheet(TCSITELIST& sites, const SITE_STRUCT& site);

    TCSITELIST& sites() const { return sites_; }
    /// What the pages show.
    const SITE_STRUCT& site() const { return site_; }
    /// Takes note of that site as it has just been saved.
    void siteSaved(const SITE_STRUCT& site);
    /// Fills the tree anew and shows the site at its top.
    void reloadTree();

private:
    void onInit() override;
    void onClick(int id) override;
    void onOk() override;
    void onCancel() override;
    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    TreeControl tree() const;
    void showSite(const std::string& id);
    void updateFrame();
    void moveSite(const std::string& id, const std::string& parentId);
    void addSite();
    void deleteSite();
    void close(int result);
    void restoreNewMark(SITE_STRUCT& site) const;

    TCSITELIST& sites_;
    SITE_STRUCT site_;
    /// The mark of a new site follows the time zone in a stored text, so that zone 0 cuts it off.
    std::set<std::string, std::less<>> newSites_;
};

}  // namespace tamrel::tefsite
