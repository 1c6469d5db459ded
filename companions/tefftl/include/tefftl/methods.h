// TEFFTL: the ways of reaching another site's data path. There is one, "DIRECT", which logs in to the
// path's server.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "base/bytes.h"
#include "base/export.h"
#include "base/text.h"
#include "window/types.h"

namespace tamrel {

constexpr std::string_view kDirectMethod = "DIRECT";

struct FTL_REC {
    FixedText<17> name;
    FixedText<129> description;
};

/// How one method reaches one site. The texts are OEM.
struct FTL_SITE_CONFIG {
    static constexpr std::uint16_t kSize = 435;
    static constexpr std::size_t kMaxExtraData = 16384;

    std::uint16_t SiteCfg_Size = kSize;
    FixedText<20> SiteCfg_Key;  ///< The site's ID and the method's name; set by the site list.
    FixedText<4> SiteCfg_ID;
    FixedText<257> SiteCfg_Path;
    FixedText<17> SiteCfg_LibraryTag;
    FixedText<129> SiteCfg_LibraryDesc;
    Bytes SiteCfg_ExtraData;  ///< The method's own.

    bool operator==(const FTL_SITE_CONFIG&) const = default;
};

/// The extra data of "DIRECT". Read it with ByteReader(config.SiteCfg_ExtraData).read<DirectLogin>().
struct DirectLogin {
    Le32 size = 134;
    FixedText<65> userName;
    FixedText<65> password;  ///< All 65 bytes are scrambled.
};
static_assert(sizeof(DirectLogin) == 134);

/// Turns a password into its stored form, and back. It only keeps the text from a casual glance.
inline void Ftl_ScramblePassword(std::span<char> password) {
    for (char& byte : password) byte = static_cast<char>(~byte);
}

enum FtlCommand : std::uint16_t {
    kFtlPrepare = 3,    ///< Gives the configuration the method's defaults.
    kFtlConfigure = 4,  ///< Lets the user change it.
    kFtlConnect = 5,
    kFtlDisconnect = 6,
    kFtlCheck = 10,
};

/// Bracket the use of the methods, and are counted. The last unload ends the connections that are left.
TAMREL_API void Ftl_LoadMethods();
TAMREL_API void Ftl_UnloadMethods();

/// Holds the methods loaded for a scope.
class LoadedMethods {
public:
    LoadedMethods() { Ftl_LoadMethods(); }
    LoadedMethods(const LoadedMethods&) = delete;
    LoadedMethods& operator=(const LoadedMethods&) = delete;
    ~LoadedMethods() { Ftl_UnloadMethods(); }
};

TAMREL_API std::vector<FTL_REC> Ftl_EnumMethods();

/// False when the command fails, the user cancels, or there is no such method.
TAMREL_API bool Ftl_MethodCommand(HWND owner, std::string_view method, FtlCommand command,
                                  FTL_SITE_CONFIG& config);

/// The controls of the dialog of "DIRECT".
enum DirectControl { kDirectPath = 100, kDirectUserName, kDirectPassword };

}  // namespace tamrel
