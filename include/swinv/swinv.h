// SWINV, the software inventory library: the publishers and applications of the site's APPLICAT.DAT, and the
// dialogs that keep them. A process has one open database and one publisher cache. Texts in records are OEM.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "apprec/application_database.h"
#include "base/export.h"
#include "base/module.h"
#include "window/types.h"

namespace tamrel {

constexpr std::uint16_t kSwinvOk = 0;
constexpr std::uint16_t kSwinvFailed = 0xFFFF;

/// This library.
TAMREL_EXPORT const Module* SWINVLIBINSTANCE();

// ---- The database ----

/// Opens the database, or creates it; opens are counted. A file of an old format is handed to the converter,
/// after a question unless `quiet`; the open does not wait for that, and fails.
TAMREL_EXPORT std::uint16_t SWINVOPEN(bool quiet);
/// Also gives a handle on the open file, for calls of the engine. End its use with SWINVCLOSE alone.
TAMREL_EXPORT std::uint16_t SWINVOPENEX(PSP* psp);
TAMREL_EXPORT std::uint16_t SWINVCLOSE();
/// Counts the records anew.
TAMREL_EXPORT std::uint16_t SWINVREBUILD();

/// Keeps the database open for a scope: hold one while looking up many publishers.
class SwinvOpen {
public:
    SwinvOpen() : isOpen_(SWINVOPENEX(&psp_) == kSwinvOk) {}
    ~SwinvOpen() {
        if (isOpen_) SWINVCLOSE();
    }
    SwinvOpen(const SwinvOpen&) = delete;
    SwinvOpen& operator=(const SwinvOpen&) = delete;

    explicit operator bool() const { return isOpen_; }
    PSP* psp() { return &psp_; }

private:
    PSP psp_;
    bool isOpen_;
};

// Both work on any open application database, and give 0 on failure. `stored`, which may be null, receives
// the record that was found or added.

/// The id of the publisher of that name, who is added if there is none.
TAMREL_EXPORT std::uint32_t SWINVGETPUBID(PSP* psp, const SWINV_PUBREC* candidate, SWINV_PUBREC* stored);
/// The id of an application with that file name, platform and rule. If there is none, the candidate is added
/// with the keys that it has: see appdb::deriveKeys.
TAMREL_EXPORT std::uint32_t SWINVGETAPPID(PSP* psp, const SWINV_APPREC* candidate, SWINV_APPREC* stored);

// ---- Publishers' names ----

/// Builds the cache, unless it is there and the number of publishers has not changed. The user can cancel
/// that only `fromEditor`. False when there is no cache afterwards.
TAMREL_EXPORT bool SWINVLOADPUBLISHERS(bool fromEditor);
TAMREL_EXPORT void SWINVDISCARDPUBLISHERS();
/// Fills 41 bytes with the publisher's name, or with "(Unknown)".
TAMREL_EXPORT void SWINVGETPUBLISHER(std::uint32_t id, char* name);

/// The same as a string, still OEM.
inline std::string swinvPublisherName(std::uint32_t id) {
    decltype(SWINV_PUBREC::name) name;
    SWINVGETPUBLISHER(id, name.chars);
    return name.str();
}

// ---- Merging ----

/// The ids that the applications of a merged file have in the site's database.
struct SWINV_IDMAP {
    struct Entry {
        std::uint32_t otherId = 0;
        std::uint32_t ownId = 0;

        bool operator==(const Entry&) const = default;
    };

    std::vector<Entry> entries;  ///< Ascending by otherId.

    std::optional<std::uint32_t> find(std::uint32_t otherId) const {
        const auto entry = std::ranges::lower_bound(entries, otherId, {}, &Entry::otherId);
        if (entry == entries.end() || entry->otherId != otherId) return std::nullopt;
        return entry->ownId;
    }
};

/// Merges another application database into the site's. Unless `keepExisting`, a record that both have takes
/// the other file's values, and keeps its id. False, with an empty map, when a file cannot be opened or read
/// or the user cancels; what was merged until then stays. `map` may be null.
TAMREL_EXPORT bool SWINVMERGEFILE(HWND owner, const char* path, bool keepExisting, SWINV_IDMAP* map);

// ---- Dialogs ----

/// The two lists. False when the database or the dialog cannot be opened.
TAMREL_EXPORT bool SWINVPUBLISHERSEDIT(HWND owner);
TAMREL_EXPORT bool SWINVAPPLICATIONSEDIT(HWND owner);
/// True, with the record in `chosen`, only when the user chose an application.
TAMREL_EXPORT bool SWINVSELECTAPPLICATION(HWND owner, SWINV_APPREC* chosen, bool mainOnly);
/// Edits the caller's record; true for OK. It offers the publishers of the cache, which it does not build.
TAMREL_EXPORT bool SWINVEDITAPPLICATIONREC(HWND owner, SWINV_APPREC* application);

/// Gets the text (ANSI) that the user seeks in a control.
using SwinvSearchProc = void (*)(HWND control, const char* text);

/// From now until the control's end, a character typed into a virtual list box or a combo box opens a
/// "Search:" box beneath it. False without a control or a callback.
TAMREL_EXPORT bool VLISTCTLSEARCHSET(HWND control, SwinvSearchProc search);
TAMREL_EXPORT bool COMBOBOXSEARCHSET(HWND control, SwinvSearchProc search);

}  // namespace tamrel
