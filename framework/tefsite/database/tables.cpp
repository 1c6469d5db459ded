#include "database/tables.h"

#include "base/format.h"

namespace tamrel::tefsite {
namespace {

using tdb::duplicates;
using tdb::field;
using tdb::unique;

constexpr tdb::Index kIndexes[] = {
    unique(kSiteById),
    unique(kManagerByReference),
    unique(kSiteByParent),
    unique(kConfigByKey),
    duplicates(kSiteByStamp),
    duplicates(kManagerByStamp),
    duplicates(kConfigByStamp),
    duplicates(kScheduleByStamp),
    unique(kScheduleByKey),
    unique(kServerByUid),
    duplicates(kServerBySite),
    duplicates(kServerByStamp),
    duplicates(kScheduleBySite),
    unique(kModuleByUid),
    duplicates(kModuleBySite),
    duplicates(kModuleById, kIndexShort),
    duplicates(kModuleByProduct, kIndexShort),
    duplicates(kModuleByStamp),
    unique(kCounterById),
    duplicates(kScheduleByModule, kIndexShort),
};

const tdb::TableDefinition<Stamped<SITE_STRUCT>> kSites{
    {.number = kSiteById, .name = "Site_List", .label = "Site List", .indexes = kIndexes},
    {
        field(&SITE_STRUCT::Flags, "Flags", "Flags").hidden(),
        field(&SITE_STRUCT::Site_Name, "Site_Name", "Site Name"),
        field(&SITE_STRUCT::Site_ID, "Site_ID", "Site ID").index(kSiteById).link(),
        field(&SITE_STRUCT::Site_Parent_Key, "Site_Parent_Key", "Site Parent Key")
            .index(kSiteByParent)
            .hidden(),
        field(&SITE_STRUCT::Site_Description, "Site_Description", "Site Description"),
        field(&SITE_STRUCT::Site_NetPath, "Site_NetPath", "Site NetPath"),
        field(&SITE_STRUCT::Site_BinPath, "Site_BinPath", "Site BinPath"),
        field(&SITE_STRUCT::Site_LibraryTag, "Site_LibraryTag", "Site LibraryTag").hidden(),
        field(&SITE_STRUCT::Site_LibraryDesc, "Site_LibraryDesc", "Site LibraryDesc").hidden(),
        field(&SITE_STRUCT::Site_Frequencey, "Site_Frequencey", "Site Frequencey").hidden(),
        field(&SITE_STRUCT::Site_Duration, "Site_Duration", "Site Duration").hidden(),
        field(&SITE_STRUCT::Site_StartDate, "Site_StartDate", "Site StartDate").hidden(),
        field(&SITE_STRUCT::Site_StartTime, "Site_StartTime", "Site StartTime").as(kFieldVarBinary).hidden(),
        field(&SITE_STRUCT::Site_PurgeDays, "Site_PurgeDays", "Site PurgeDays").hidden(),
        field(&SITE_STRUCT::Site_Reserved1, "Site_Reserved1", "Site Reserved1").hidden(),
        field(&SITE_STRUCT::Site_ContainerLnk, "Site_ContainerLnk", "Site ContainerLnk").hidden(),
        field(&SITE_STRUCT::Site_Password, "Site_Password", "Site Password").hidden(),
        field(&SITE_STRUCT::Site_Security, "Site_Security", "Site Security").hidden(),
        field(&SITE_STRUCT::Site_LogScriptPath, "Site_LogScriptPath", "Site LogScriptPath"),
        field(&SITE_STRUCT::Site_NetType, "Site_NetType", "Site NetType").hidden(),
        field(&SITE_STRUCT::Site_DefaultContext, "Site_DefaultContext", "Site DefaultContext").hidden(),
        field(&SITE_STRUCT::Site_Reserved2, "Site_Reserved2", "Site Reserved2").hidden(),
        field(&SITE_STRUCT::Site_Reserved3, "Site_Reserved3", "Site Reserved3").hidden(),
        field(&SITE_STRUCT::Site_Reserved4, "Site_Reserved4", "Site Reserved4").hidden(),
        field(&Stamped<SITE_STRUCT>::stamp, "Site_Replicate", "Site Replicate2").index(kSiteByStamp).hidden(),
    }};

const tdb::TableDefinition<Stamped<Manager>> kManager{
    {.number = kManagerByReference, .name = "Site_Mgr_List", .label = "Site Mgr List", .indexes = kIndexes},
    {
        field(&Manager::SiteMgr_MasterIDRef, "SiteMgr_MasterIDRef", "SiteMgr MasterIDRef")
            .index(kManagerByReference)
            .link(),
        field(&Manager::SiteMgr_ID, "SiteMgr_ID", "SiteMgr ID"),
        field(&Manager::SiteMgr_Reserved, "SiteMgr_Reserved", "SiteMgr Reserved"),
        field(&Stamped<Manager>::stamp, "SiteMgr_Replicate", "SiteMgr Replicate").index(kManagerByStamp),
    }};

const tdb::TableDefinition<Stamped<Config>> kConfigs{
    {.number = kConfigByKey, .name = "Site_Cfg_List", .label = "Site Cfg List", .indexes = kIndexes},
    {
        field(&Config::SiteCfg_Size, "SiteCfg_Size", "SiteCfg Size").as(kFieldInteger),
        field(&Config::SiteCfg_Key, "SiteCfg_Key", "SiteCfg Key").index(kConfigByKey).link(),
        field(&Config::SiteCfg_ID, "SiteCfg_ID", "SiteCfg ID"),
        field(&Config::SiteCfg_Path, "SiteCfg_Path", "SiteCfg Path"),
        field(&Config::SiteCfg_LibraryTag, "SiteCfg_LibraryTag", "SiteCfg LibraryTag"),
        field(&Config::SiteCfg_LibraryDesc, "SiteCfg_LibraryDesc", "SiteCfg LibraryDesc"),
        field(&Config::SiteCfg_BufferSize, "SiteCfg_BufferSize", "SiteCfg BufferSize").as(kFieldInteger),
        field(&Config::SiteCfg_ExtraData, "SiteCfg_ExtraData", "SiteCfg ExtraData"),
        field(&Stamped<Config>::stamp, "SiteCfg_Replicate", "SiteCfg Replicate").index(kConfigByStamp),
    }};

const tdb::TableDefinition<Stamped<SiteSchedule>> kSchedules{
    {.number = kScheduleByKey, .name = "Site_Sched_List", .label = "Site Sched List", .indexes = kIndexes},
    {
        field(&SiteSchedule::SiteSch_Key, "SiteSch_Key", "SiteSch Key").index(kScheduleByKey).link(),
        field(&SiteSchedule::SiteSch_Site, "SiteSch_Site", "SiteSch Site").index(kScheduleBySite),
        field(&SiteSchedule::SiteSch_TNL_ID, "SiteSch_TNL_ID", "SiteSch TNL ID").index(kScheduleByModule),
        field(&SiteSchedule::SiteSch_Table_ID, "SiteSch_Table_ID", "SiteSch Table ID"),
        field(&SiteSchedule::SiteSch_Frequencey, "SiteSch_Frequencey", "SiteSch Frequencey"),
        field(&SiteSchedule::SiteSch_Duration, "SiteSch_Duration", "SiteSch Duration"),
        field(&SiteSchedule::SiteSch_StartDate, "SiteSch_StartDate", "SiteSch StartDate"),
        field(&SiteSchedule::SiteSch_StartTime, "SiteSch_StartTime", "SiteSch StartTime").as(kFieldVarBinary),
        field(&SiteSchedule::SiteSch_ForceUpdate, "SiteSch_ForceUpdate", "SiteSch ForceUpdate"),
        field(&Stamped<SiteSchedule>::stamp, "SiteSch_Replicate", "SiteSch Replicate")
            .index(kScheduleByStamp),
    }};

const tdb::TableDefinition<Stamped<SiteServer>> kServers{
    {.number = kServerByUid, .name = "Site_Server_List", .label = "Site Server List", .indexes = kIndexes},
    {
        field(&SiteServer::SiteServer_UID, "SiteServer_UID", "SiteServer UID").index(kServerByUid).link(),
        field(&SiteServer::SiteServer_Site, "SiteServer_Site", "SiteServer Site").index(kServerBySite),
        field(&SiteServer::SiteServer_Server, "SiteServer_Server", "SiteServer Server"),
        field(&SiteServer::SiteServer_Username, "SiteServer_Username", "SiteServer Username"),
        field(&SiteServer::SiteServer_Password, "SiteServer_Password", "SiteServer Password"),
        field(&Stamped<SiteServer>::stamp, "SiteServer_Replicate", "SiteServer Replicate")
            .index(kServerByStamp),
    }};

const tdb::TableDefinition<Stamped<MODULE_STRUCT>> kModules{
    {.number = kModuleByUid, .name = "Site_Module_List", .label = "Module Info List", .indexes = kIndexes},
    {
        field(&MODULE_STRUCT::ModuleInfo_UID, "ModuleInfo_UID", "ModuleInfo UID").index(kModuleByUid).link(),
        field(&MODULE_STRUCT::ModuleInfo_Site, "ModuleInfo_Site", "ModuleInfo Site").index(kModuleBySite),
        field(&MODULE_STRUCT::ModuleInfo_ModuleID, "ModuleInfo_ModuleID", "ModuleInfo ModuleID")
            .index(kModuleById),
        field(&MODULE_STRUCT::ModuleInfo_ModuleName, "ModuleInfo_ModuleName", "ModuleInfo ModuleName"),
        field(&MODULE_STRUCT::ModuleInfo_ProductID, "ModuleInfo_ProductID", "ModuleInfo ProductID")
            .index(kModuleByProduct),
        field(&MODULE_STRUCT::ModuleInfo_ProductName, "ModuleInfo_ProductName", "ModuleInfo ProductName"),
        field(&MODULE_STRUCT::ModuleInfo_InstallDate, "ModuleInfo_InstallDate", "ModuleInfo InstallDate"),
        field(&MODULE_STRUCT::ModuleInfo_InstallTime, "ModuleInfo_InstallTime", "ModuleInfo InstallTime")
            .as(kFieldVarBinary),
        field(&MODULE_STRUCT::ModuleInfo_Version, "ModuleInfo_Version", "ModuleInfo Version"),
        field(&MODULE_STRUCT::ModuleInfo_Capability, "ModuleInfo_Capability", "ModuleInfo Capability"),
        field(&MODULE_STRUCT::ModuleInfo_Reserved1, "ModuleInfo_Reserved1", "ModuleInfo Reserved1"),
        field(&MODULE_STRUCT::ModuleInfo_Reserved2, "ModuleInfo_Reserved2", "ModuleInfo Reserved2"),
        field(&MODULE_STRUCT::ModuleInfo_Reserved3, "ModuleInfo_Reserved3", "ModuleInfo Reserved3"),
        field(&MODULE_STRUCT::ModuleInfo_Reserved4, "ModuleInfo_Reserved4", "ModuleInfo Reserved4"),
        field(&Stamped<MODULE_STRUCT>::stamp, "ModuleInfo_Replicate", "ModuleInfo Replicate")
            .index(kModuleByStamp),
    }};

const tdb::TableDefinition<Counter> kCounters{
    {.number = kCounterById, .name = "Site_Static_List", .label = "Module Static", .indexes = kIndexes},
    {
        field(&Counter::SiteStatic_ID, "SiteStatic_ID", "Site Static ID").index(kCounterById).link(),
        field(&Counter::SiteStatic_Counter, "SiteStatic_Counter", "Site Static Counter"),
        field(&Counter::SiteStatic_Reserved, "SiteStatic_Reserved", "Site Static Reserved"),
    }};

}  // namespace

TdbStatus Tables::create(std::string_view path) {
    return tdb::Database(path).create(
        {kSites, kManager, kConfigs, kSchedules, kServers, kModules, kCounters});
}

Tables::Tables(std::string_view path)
    : database(path),
      sites(database, kSites),
      manager(database, kManager),
      configs(database, kConfigs),
      schedules(database, kSchedules),
      servers(database, kServers),
      modules(database, kModules),
      counters(database, kCounters) {}

SiteStatus Tables::status() const {
    if (!sites) return kSiteCannotOpen;
    for (const TdbStatus opened : {manager.status(), configs.status(), schedules.status(), servers.status(),
                                   modules.status(), counters.status()})
        TAMREL_TRY_CODE(opened);
    return kSiteOk;
}

std::string Tables::newKey(std::string_view siteId) {
    const std::int32_t number = database.uniqueId();
    return number == -1 ? "" : formatText("%s:%08lx", siteId, number);
}

}  // namespace tamrel::tefsite
