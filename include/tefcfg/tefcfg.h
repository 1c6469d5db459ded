#pragma once

// TEFCFG: applications' named configurations, each with binary data of its own and the network objects that
// it is assigned to. A caller fills in a block's key and flags, makes a request and reads the block:
//
//     const ConfigurationBlock block(TEFCFGSTART(1));
//     block->appName = "VELTDB7";
//     block->alternateKey = key;
//     block->flags = kCfgFindAlternateKey | kCfgFirst;
//     TEFCFGGETCONFIGURATION(block.get());
//     if (!block->found()) {
//         block->flags = kCfgAdd;
//         TEFCFGSETCONFIGURATION(block.get());
//     }
//     block->appBin = state;
//     block->flags = kCfgUpdate | kCfgById;
//     TEFCFGSETCONFIGURATION(block.get());

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/bytes.h"
#include "base/export.h"
#include "tsbkgnd/agent.h"
#include "velnet/object.h"
#include "window/types.h"

namespace tamrel {

namespace tefcfg {
class Manager;
}

constexpr const char* kCfgDatabaseName = "Tefcfg.dat";

enum CfgFlag : std::uint32_t {
    // What a set does.
    kCfgUpdate = 0x1,  ///< The configuration keeps its name and id.
    kCfgDelete = 0x2,
    kCfgAdd = 0x4,  ///< Wipes the block's data and targets, and appends a new id to its name.
    kCfgSaveCopy = 0x2000,
    kCfgDoNothing = 0x8000,

    // The key. It is the name unless kCfgById stands alone.
    kCfgByName = 0x20,
    kCfgById = 0x40,

    // Where a get goes from the key, or which way a search goes. Without any, a get wants the very key.
    kCfgFirst = 0x100,
    kCfgNext = 0x200,
    kCfgPrevious = 0x400,
    kCfgLast = 0x800,

    // Searches among one application's configurations. A miss is no failure: see searchResult. It leaves the
    // bare name and the key sought in the block, ready for an add.
    kCfgFindTarget = 0x80,  ///< For the block's first target.
    kCfgIgnoreGroups = 0x1000,
    kCfgFindAlternateKey = 0x10000,
};

constexpr int kCfgOk = 0;
constexpr int kCfgFailed = -1;

/// What searchResult holds when nothing was found.
enum CfgMiss : std::int32_t { kCfgEndForward = -1, kCfgEndBackward = -2, kCfgNoMatch = -3 };

/// Describes one part of the binary data. The manager only stores it.
struct CfgDataPart {
    Le32 reserved;
    Le32 size;
    Le32 offset;
    Le32 count;
};
static_assert(sizeof(CfgDataPart) == 16);

/// The configuration block. Callers resize its lists as they need; the stored counts are their sizes.
struct TEFCFG {
    static constexpr std::uint16_t kSize = 100;
    /// Of the alternate key and the description. With the id, each must fit into a key of the engine.
    static constexpr std::size_t kMaxTextLength = 236;

    std::uint16_t size = kSize;
    std::uint16_t version = 1;
    tefcfg::Manager* manager = nullptr;
    std::string databasePath;  ///< If empty at the first request, Tefcfg.dat in the program directory.
    std::string appName;       ///< Once a configuration is read or added, followed by its id in hexadecimal.
    std::string alternateKey;
    std::uint32_t id = 0;
    std::vector<TSO_OBJECT> targets;
    /// The index of the target that matched, the id found by its alternate key, or a CfgMiss.
    std::int32_t searchResult = 0;
    std::uint32_t tefVer = 0;
    std::uint32_t appVer = 0;
    HWND agentWindow = 0;
    std::string description;
    std::vector<CfgDataPart> appBinInfo = std::vector<CfgDataPart>(1);
    Bytes appBin = Bytes(1);
    std::uint32_t flags = 0;  ///< CfgFlag values. With none, a request does nothing.

    bool found() const { return searchResult >= 0; }
};

/// Answers 0 to stop. The block holds the configuration.
using CfgEnumProc = int (*)(std::uint16_t word, TEFCFG* block, LPARAM value);

TAMREL_EXPORT TEFCFG* TEFCFGSTART(std::uint16_t unused);
/// Frees the block. Answers 1, or 0 for no block.
TAMREL_EXPORT int TEFCFGDONE(TEFCFG* block);

// These three answer kCfgOk or kCfgFailed. A failed set has also told the user.
TAMREL_EXPORT int TEFCFGGETCONFIGURATION(TEFCFG* block);
TAMREL_EXPORT int TEFCFGSETCONFIGURATION(TEFCFG* block);
/// Reports the configurations whose key begins with the block's. The callback may make requests.
TAMREL_EXPORT int TEFCFGENUMCONFIGURATION(std::uint16_t word, TEFCFG* block, CfgEnumProc callback,
                                          LPARAM value);

/// There are no such services: always 0.
TAMREL_EXPORT int TEFCFGEXTENDEDSERVICES(std::uint16_t, std::uint16_t, std::uint16_t);

/// The agent's BkgndCallback. Answers 0 unless the record has a block.
TAMREL_EXPORT int TCBKGNDCB(TSCAL* view, std::uint16_t code, LPARAM value, LPARAM value2, void* record);

struct ConfigurationCloser {
    void operator()(TEFCFG* block) const { TEFCFGDONE(block); }
};
using ConfigurationBlock = std::unique_ptr<TEFCFG, ConfigurationCloser>;

}  // namespace tamrel
