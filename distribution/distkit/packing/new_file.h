#pragma once

#include <cstdint>
#include <string_view>

#include "base/file_system.h"
#include "packing/file_time.h"

namespace tamrel::distkit {

/// A file that is written piece by piece and takes its place when it is closed. Dropped before that, or after
/// a failed write, it leaves what was there.
class NewFile {
public:
    static Result<NewFile> create(std::string_view path, std::uint16_t attributes) {
        TAMREL_ASSIGN(FileReplacement draft, FileReplacement::begin(path));
        draft.file().setReadOnly(attributes & attribute::kReadOnly);
        return NewFile(std::move(draft));
    }

    bool write(ByteView data) { return isWhole_ = isWhole_ && draft_.file().write(data).ok(); }
    std::uint64_t length() { return draft_.file().position(); }
    void setTime(DL_FILETIME time) { setFileTime(draft_.file(), time); }
    bool close() { return isWhole_ && draft_.commit().ok(); }

private:
    explicit NewFile(FileReplacement draft) : draft_(std::move(draft)) {}

    FileReplacement draft_;
    bool isWhole_ = true;
};

}  // namespace tamrel::distkit
