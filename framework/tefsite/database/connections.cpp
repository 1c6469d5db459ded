// The connection configurations.
#include "database/tables.h"

namespace tamrel {

using namespace tefsite;

namespace {

// The key is the id directly followed by the method, so ABC and MODEM give ABCMODEM. It fails if
// either is empty or if the two together do not fit the field.
bool setKey(FTL_SITE_CONFIG& config, std::string_view id, std::string_view method) {
    return !id.empty() && !method.empty() && config.SiteCfg_Key.assign(std::string(id).append(method));
}

/// The fields that the caller's record and the row have in common.
template <class From, class To>
void copyFixedFields(const From& from, To& to) {
    to.SiteCfg_Size = static_cast<std::uint16_t>(from.SiteCfg_Size);
    to.SiteCfg_Key = from.SiteCfg_Key;
    to.SiteCfg_ID = from.SiteCfg_ID;
    to.SiteCfg_Path = from.SiteCfg_Path;
    to.SiteCfg_LibraryTag = from.SiteCfg_LibraryTag;
    to.SiteCfg_LibraryDesc = from.SiteCfg_LibraryDesc;
}

}  // namespace

SiteStatus TCSITELIST::SAVESITECONNECTCONFIG(std::string_view id, std::string_view method,
                                             FTL_SITE_CONFIG& config) {
    if (!setKey(config, id, method)) return finish(kSiteMissingArgument);
    Config stored;
    copyFixedFields(config, stored);
    // Extra data that does not fit is refused before anything is written, instead of being cut.
    if (!stored.SiteCfg_ExtraData.assign(config.SiteCfg_ExtraData)) return finish(kSiteWriteFailed);
    // Records how many bytes are meant, so that reading can cut the field back to them.
    stored.SiteCfg_BufferSize = static_cast<std::uint16_t>(config.SiteCfg_ExtraData.size());
    return change([&](Tables& tables) {
        // The search runs first and its status goes to store() along with the record.
        return asWriteStatus(
            store(tables.configs, tables.configs.find(kConfigByKey, stored.SiteCfg_Key), stored));
    });
}

SiteStatus TCSITELIST::GETSITECONNECTCONFIG(std::string_view id, std::string_view method,
                                            FTL_SITE_CONFIG& config) {
    // Also writes the key into the caller's record, even if no configuration is found.
    if (!setKey(config, id, method)) return finish(kSiteMissingArgument);
    if (!tables_) return finish(kSiteCannotOpen);
    TAMREL_TRY_CODE(finish(tables_->configs.find(kConfigByKey, config.SiteCfg_Key)));
    const Config& stored = tables_->configs.row();
    const ByteView extra = stored.SiteCfg_ExtraData.bytes();
    copyFixedFields(stored, config);
    // Takes the recorded length but never more than the field holds: a length of 5 in 8 bytes
    // gives 5, and a length of 12 gives 8.
    config.SiteCfg_ExtraData =
        toBytes(extra.first(std::min<std::size_t>(extra.size(), stored.SiteCfg_BufferSize)));
    return kSiteOk;
}

}  // namespace tamrel
