#pragma once

// Compound files: a tree of storages and streams inside one file. Their content is not trusted.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/export.h"

namespace tamrel::compound {

/// Copies of a stream or a storage share it, and each keeps its file open.
class TAMREL_API Stream {
public:
    std::uint64_t size() const;
    /// Answers the number of bytes read: fewer than asked at the end, none where the file is damaged.
    std::size_t readAt(std::uint64_t position, std::span<std::uint8_t> buffer) const;

private:
    friend class Storage;
    explicit Stream(std::shared_ptr<void> input) : input_(std::move(input)) {}

    std::shared_ptr<void> input_;
};

/// Names are ANSI, and are matched without regard to case.
class TAMREL_API Storage {
public:
    /// The root of the file at a DOS path. Nothing when it is no sound compound file.
    static std::optional<Storage> open(std::string_view path);

    std::optional<Storage> storage(std::string_view name) const;
    std::optional<Stream> stream(std::string_view name) const;
    /// In the order of the file's directory.
    std::vector<std::string> streamNames() const;

private:
    explicit Storage(std::shared_ptr<void> input) : input_(std::move(input)) {}

    std::shared_ptr<void> input_;
};

/// The bytes of a compound file with these streams. A name is a path, with a backslash after each storage.
TAMREL_API std::vector<std::uint8_t> build(const std::map<std::string, std::vector<std::uint8_t>>& streams);

}  // namespace tamrel::compound
