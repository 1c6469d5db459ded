#pragma once

// What the providers have in common behind their exports.

#include <algorithm>
#include <span>
#include <string_view>

#include "base/text.h"
#include "netprov/provider.h"

namespace tamrel::netprov {

/// One row of a provider's function table.
struct Entry {
    template <typename Procedure>
    Entry(Function function, Procedure* procedure)
        : number(function), entryPoint(reinterpret_cast<EntryPoint>(procedure)) {}

    Function number;
    EntryPoint entryPoint;
};

/// Only the low 16 bits of the number count.
inline EntryPoint findEntryPoint(std::span<const Entry> table, std::uint32_t number) {
    const auto found = std::ranges::find(table, static_cast<std::uint16_t>(number), &Entry::number);
    return found == table.end() ? nullptr : found->entryPoint;
}

/// Copies as much as fits, with a terminator. Fails only when there is no buffer at all.
inline Status copyOut(std::string_view text, char* buffer, std::size_t size) {
    if (buffer == nullptr || size == 0) return kFailed;
    storeTextCut({buffer, size}, text);
    return kOk;
}

}  // namespace tamrel::netprov
