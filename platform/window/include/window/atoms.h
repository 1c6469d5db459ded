// Atoms: counted small numbers that stand for texts, so that a text fits into a message parameter.
//
// A text keeps its exact case and may be as long as any path. The table is the program's own;
// PostAtomMessage carries an atom to another program.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "base/export.h"
#include "window/types.h"

namespace tamrel {

// Adds one count. 0 for an empty text and when the table is full.
TAMREL_API ATOM GlobalAddAtom(std::string_view text);
// 0 when the text has no atom; the count stays as it is.
TAMREL_API ATOM GlobalFindAtom(std::string_view text);
// Empty for an atom that does not exist.
TAMREL_API std::string GlobalGetAtomName(ATOM atom);
// Gives one count back; false for an atom that does not exist.
TAMREL_API bool GlobalDeleteAtom(ATOM atom);

// Owns one count of an atom.
class Atom {
public:
    Atom() = default;
    explicit Atom(std::string_view text) : atom_(GlobalAddAtom(text)) {}
    Atom(Atom&& other) noexcept : atom_(other.release()) {}
    Atom& operator=(Atom&& other) noexcept {
        std::swap(atom_, other.atom_);
        return *this;
    }
    ~Atom() { GlobalDeleteAtom(atom_); }

    // Takes over the count that came with a message.
    static Atom adopt(WPARAM atom) {
        Atom owner;
        owner.atom_ = static_cast<ATOM>(atom);
        return owner;
    }

    explicit operator bool() const { return atom_ != 0; }
    ATOM get() const { return atom_; }
    std::string text() const { return GlobalGetAtomName(atom_); }
    [[nodiscard]] ATOM release() { return std::exchange(atom_, ATOM{0}); }

private:
    ATOM atom_ = 0;
};

}  // namespace tamrel
