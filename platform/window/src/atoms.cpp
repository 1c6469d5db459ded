/*
 * Hands out 16-bit numbers for texts: counted atoms, which vanish with their last reference, and
 * window message names, which stay until the program exits. Both draw on 0xC000 to 0xFFFF but live
 * in separate tables, so an atom and a message may share a number. PostAtomMessage builds on the
 * atom functions to carry a text to a window.
 */
#include "window/atoms.h"

#include <map>

#include "base/text.h"
#include "src/application.h"
#include "src/message_queue.h"
#include "src/peers.h"

namespace tamrel {
namespace {

constexpr unsigned kFirstNumber = 0xC000;
constexpr unsigned kNumberCount = 0x4000;

struct AtomTable {
    struct Entry {
        std::string text;
        std::size_t count = 0;
    };
    // The two maps mirror each other: an entry is added to both and erased from both.
    std::map<ATOM, Entry> byAtom;
    std::map<std::string, ATOM, std::less<>> byText;
    unsigned issued = 0;
};

// A type of its own, because lasting() keeps one object per type and a plain vector would be
// shared with any other user of that type.
struct MessageNames : std::vector<std::string> {};

AtomTable& atoms() {
    return window::lasting<AtomTable>();
}

}  // namespace

ATOM GlobalFindAtom(std::string_view text) {
    const auto found = atoms().byText.find(text);
    return found == atoms().byText.end() ? ATOM{0} : found->second;
}

ATOM GlobalAddAtom(std::string_view text) {
    AtomTable& table = atoms();
    ATOM atom = GlobalFindAtom(text);
    if (atom == 0) {
        if (text.empty() || table.byAtom.size() == kNumberCount) return 0;
        do {
            // The counter wraps within the range: after 0x4000 numbers it is back at 0xC000, and
            // numbers still in use are skipped. The size check above guarantees that a free one
            // exists.
            atom = static_cast<ATOM>(kFirstNumber + table.issued++ % kNumberCount);
        } while (table.byAtom.contains(atom));
        table.byAtom[atom].text = text;
        table.byText.emplace(text, atom);
    }
    ++table.byAtom[atom].count;
    return atom;
}

std::string GlobalGetAtomName(ATOM atom) {
    const auto found = atoms().byAtom.find(atom);
    return found == atoms().byAtom.end() ? std::string() : found->second.text;
}

bool GlobalDeleteAtom(ATOM atom) {
    AtomTable& table = atoms();
    const auto found = table.byAtom.find(atom);
    if (found == table.byAtom.end()) return false;
    if (--found->second.count == 0) {
        // byText goes first, since its key is read from the entry that the next line destroys.
        table.byText.erase(found->second.text);
        table.byAtom.erase(found);
    }
    return true;
}

bool PostAtomMessage(HWND window, UINT message, ATOM atom, LPARAM lParam) {
    const std::string text = GlobalGetAtomName(atom);
    if (text.empty() || window == HWND_BROADCAST) return false;
    if (!window::isForeign(window)) return PostMessage(window, message, atom, lParam);
    // A peer gets the text instead of the number. The caller's reference is released only once the
    // post has succeeded; after a failure the caller still holds it.
    return window::postToPeer({window, message, 0, lParam}, text) && GlobalDeleteAtom(atom);
}

UINT RegisterWindowMessage(std::string_view name) {
    auto& names = window::lasting<MessageNames>();
    std::size_t index = 0;
    while (index < names.size() && !equalIgnoringCase(names[index], name)) ++index;
    // Reaching the count here means that the name is new and the table full; names already
    // registered are still found.
    if (name.empty() || index == kNumberCount) return 0;
    if (index == names.size()) names.emplace_back(name);
    return kFirstNumber + static_cast<UINT>(index);
}

std::string window::registeredName(UINT message) {
    const auto& names = lasting<MessageNames>();
    return message >= kFirstNumber && message - kFirstNumber < names.size() ? names[message - kFirstNumber]
                                                                            : "";
}

}  // namespace tamrel
