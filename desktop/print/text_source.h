#pragma once

#include <optional>
#include <string_view>

#include "base/file.h"

namespace tamrel::print {

// The characters to print: a text in memory, or a file that is read through a window.
class TextSource {
public:
    explicit TextSource(std::string_view text) : ahead_(text), length_(text.size()) {}
    TextSource(File file, std::uint64_t length) : file_(std::move(file)), length_(length) {}

    bool isFile() const { return file_.isOpen(); }
    const std::string& path() const { return file_.path(); }
    // A failed read ends the text.
    bool hasFailed() const { return failed_; }

    bool atEnd();
    std::optional<char> take();
    int percentTaken() const;

private:
    File file_;
    Bytes window_;
    std::string_view ahead_;
    std::uint64_t length_;
    std::uint64_t taken_ = 0;
    bool failed_ = false;
};

}  // namespace tamrel::print
