#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"

namespace tamrel::job {

struct NamedFlag {
    std::string_view name;
    std::uint32_t bits;
};

/// One section of a description. Its readers never fail: the first fault is kept for finish(), which also
/// reports a key that nobody asked for.
///
/// A settings file's reader would not do: here sections and keys repeat, and no line may be passed over.
class Section {
public:
    struct Entry {
        std::string key, value;
        int line = 0;
        bool taken = false;
    };

    /// The text is UTF-8; values become ANSI.
    static Result<std::vector<Section>> parse(std::string_view text);

    const std::string& name() const { return name_; }

    /// Null when the key is absent. It may be given once.
    const Entry* find(std::string_view key);
    /// Absence, or an empty value, is a fault.
    const Entry* require(std::string_view key);
    std::vector<const Entry*> findAll(std::string_view key);

    // Each of these does nothing, or answers nothing, for a null entry.
    void storeText(const Entry* entry, std::span<char> field);
    /// A full DOS path, which may begin with a variable, or a host path.
    void storePath(const Entry* entry, std::span<char> field);
    std::optional<std::uint32_t> number(const Entry* entry, std::uint32_t greatest);
    /// The place of the value among the names.
    std::optional<std::size_t> choice(const Entry* entry, std::span<const std::string_view> names);
    /// The bits of the names that the value lists.
    std::uint32_t flags(const Entry* entry, const std::vector<NamedFlag>& known);

    void fail(const Entry& entry, std::string_view why);
    void fail(std::string_view why);
    Status finish();

private:
    Section(std::string_view name, int line) : name_(name), line_(line) {}

    void store(const Entry& entry, std::string_view text, std::span<char> field);

    std::string name_;
    int line_;
    std::vector<Entry> entries_;
    std::vector<std::string> knownKeys_;
    Status fault_;
};

/// The items of a value that commas separate.
std::vector<std::string> itemsOf(std::string_view value);

}  // namespace tamrel::job
