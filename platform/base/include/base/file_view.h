#pragma once

#include <cstdint>

#include "base/bytes.h"
#include "base/export.h"
#include "base/file.h"

namespace tamrel {

/// Reads a file's bytes from `start` on through this process's memory, which spares a system call for each
/// read. Only where every process sees every write at once, that is on a local disk that no file server
/// rules are emulated on; elsewhere, and where the host refuses, each read() answers false and the caller
/// reads the file as usual. `start` must lie on a page, and no byte from it on may ever be locked.
///
/// A read covers only the bytes that the file held when the view last looked at its size. Before reading
/// a file that may have become shorter since, forget() what was seen. A file that something cut short
/// while it was read through a view, keeping to no lock, fails the read that met its new end, and the view
/// looks at its size again.
class TAMREL_API FileView {
public:
    FileView(const File& file, std::uint64_t start)
        : file_(file), start_(start), mappedEnd_(start), seenEnd_(start) {}
    FileView(const FileView&) = delete;
    FileView& operator=(const FileView&) = delete;
    ~FileView();

    /// Copies the bytes at `offset`; false if this view cannot serve them all, when the buffer may hold
    /// some of them.
    bool read(std::uint64_t offset, ByteSpan buffer);
    /// Has the next read look at the file's size again.
    void forget() { seenEnd_ = start_; }

private:
    /// Whether the bytes up to `end` are in view, mapping more of the file if it has grown.
    bool reaches(std::uint64_t end);
    void unmap();

    const File& file_;
    std::uint64_t start_;
    const std::uint8_t* mapped_ = nullptr;  ///< The byte at `start_`.
    std::uint64_t mappedEnd_;               ///< Past the last byte mapped.
    std::uint64_t seenEnd_;                 ///< The end of the file when it was last looked at.
    enum class Use { kUnknown, kYes, kNo } use_ = Use::kUnknown;
};

}  // namespace tamrel
