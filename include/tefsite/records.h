// The records of the site database, which docs/formats/site-database.md describes. Their texts are OEM.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/bytes.h"
#include "base/text.h"
#include "velkrnl/calendar.h"

namespace tamrel {

constexpr std::size_t kSiteIdLength = 3;
/// The parent part of a site that has none.
constexpr std::string_view kNoParentSite = "   ";

/// How often files are transferred, or a table is scanned.
enum SiteFrequency : std::uint16_t {
    kSiteCustom = 0,  ///< At the record's own interval.
    kSiteHourly,
    kSiteDaily,
    kSiteWeekly,
    kSiteBiweekly,
    kSiteMonthly,
    kSiteBimonthly,
    kSiteNever,
};

struct SITE_STRUCT {
    static constexpr std::uint32_t kCentral = 0x01;  ///< In Flags.
    static constexpr int kGreenwich = 11;            ///< A time zone.
    // In Site_Security.
    static constexpr std::uint32_t kPasswordRequired = 0x01;
    static constexpr std::uint32_t kSecondLevelMayModify = 0x02;
    static constexpr std::uint32_t kFirstLevelMayModify = 0x04;
    static constexpr std::uint32_t kUsualSecurity = kFirstLevelMayModify | kSecondLevelMayModify;

    Le32 Flags;
    FixedText<33> Site_Name;
    FixedText<4> Site_ID;
    FixedText<7> Site_Parent_Key;  ///< The parent's ID and then the site's own.
    FixedText<257> Site_Description;
    FixedText<129> Site_NetPath;    ///< The data path, which holds the site's own copy of the database.
    FixedText<129> Site_BinPath;    ///< The same.
    FixedText<17> Site_LibraryTag;  ///< The connection method.
    FixedText<129> Site_LibraryDesc;
    Le16 Site_Frequencey;  ///< A SiteFrequency.
    Duration Site_Duration;
    CalendarDate Site_StartDate;
    TimeOfDay Site_StartTime;
    Le16 Site_PurgeDays;
    Le32 Site_Reserved1;
    Le32
        Site_ContainerLnk;  ///< Stands for the list that handed the record out (TCSITELIST::of); stored as 0.
    Le32 Site_Password;     ///< From TASITE_ENCODEPASSWORD; 0 for none.
    Le32 Site_Security;
    FixedText<129> Site_LogScriptPath;
    Le32 Site_NetType;  ///< A NetworkType, and in the high word its place in the list of types.
    FixedText<256> Site_DefaultContext;
    FixedText<64> Site_Reserved2;  ///< See timeZone() and isNew().
    FixedText<64> Site_Reserved3;
    FixedText<64> Site_Reserved4;

    /// These two are ANSI.
    std::string name() const { return oemToAnsi(Site_Name); }
    std::string dataPath() const { return oemToAnsi(Site_NetPath); }
    /// Takes ANSI. False, and no change, when the path is too long.
    [[nodiscard]] bool setDataPath(std::string_view path) {
        return Site_NetPath.assign(ansiToOem(path)) && Site_BinPath.assign(Site_NetPath);
    }

    bool isCentral() const { return Flags & kCentral; }
    void setCentral(bool central) { Flags = central ? Flags | kCentral : Flags & ~kCentral; }

    /// Empty for a site without a parent.
    std::string parentId() const {
        const std::string_view parent = Site_Parent_Key.view().substr(0, kSiteIdLength);
        return std::string(parent.starts_with(' ') ? "" : parent);
    }
    /// Empty for none. Set the site's own ID first.
    void setParentId(std::string_view parent) {
        Site_Parent_Key.assignCut(
            std::string(parent.empty() ? kNoParentSite : parent.substr(0, kSiteIdLength))
                .append(Site_ID.view()));
    }

    /// Hours east of GMT, plus kGreenwich.
    int timeZone() const { return static_cast<std::uint8_t>(Site_Reserved2.chars[0]); }
    void setTimeZone(int zone) { Site_Reserved2.chars[0] = static_cast<char>(zone); }
    /// The site has not been offered for installation yet.
    bool isNew() const { return Site_Reserved2.chars[1] != 0; }
    void setNew(bool isNew) { Site_Reserved2.chars[1] = isNew; }
};
static_assert(sizeof(SITE_STRUCT) == 1321 && offsetof(SITE_STRUCT, Site_ContainerLnk) == 728);

/// When a site scans one replicated table of one console module.
struct SiteSchedule {
    FixedText<42> SiteSch_Key;
    FixedText<33> SiteSch_Site;
    Le16 SiteSch_TNL_ID;
    Le16 SiteSch_Table_ID;
    Le16 SiteSch_Frequencey;  ///< A SiteFrequency.
    Duration SiteSch_Duration;
    CalendarDate SiteSch_StartDate;
    TimeOfDay SiteSch_StartTime;
    Le16 SiteSch_ForceUpdate;  ///< 1: send all data at the next schedule time.
};
static_assert(sizeof(SiteSchedule) == 94);

/// A server to which a site's jobs may be sent, as it is stored. Its texts are as the user typed them.
struct SiteServer {
    FixedText<21> SiteServer_UID;
    FixedText<4> SiteServer_Site;
    FixedText<257> SiteServer_Server;
    FixedText<33> SiteServer_Username;
    FixedText<33> SiteServer_Password;  ///< Each byte complemented.
};
static_assert(sizeof(SiteServer) == 348);

/// A console module that is installed at a site.
struct MODULE_STRUCT {
    FixedText<21> ModuleInfo_UID;
    FixedText<4> ModuleInfo_Site;
    Le16 ModuleInfo_ModuleID;
    FixedText<129> ModuleInfo_ModuleName;
    Le16 ModuleInfo_ProductID;
    FixedText<129> ModuleInfo_ProductName;
    CalendarDate ModuleInfo_InstallDate;
    TimeOfDay ModuleInfo_InstallTime;
    Le32 ModuleInfo_Version;
    Le16 ModuleInfo_Capability;
    FixedText<64> ModuleInfo_Reserved1;
    FixedText<64> ModuleInfo_Reserved2;
    FixedText<64> ModuleInfo_Reserved3;
    FixedText<64> ModuleInfo_Reserved4;
};
static_assert(sizeof(MODULE_STRUCT) == 555);

}  // namespace tamrel
