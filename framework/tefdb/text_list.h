#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tamrel::tefdb {

/// Zero-terminated texts, one after the other, as the schema stores names.
class TextList {
public:
    TextList() = default;
    explicit TextList(std::string_view image) : image_(image) {}
    /// A caller's list, which may be null.
    TextList(const char* image, std::size_t length) : image_(image ? std::string_view(image, length) : "") {}

    void append(std::string_view text) { image_.append(text).push_back('\0'); }

    /// Terminated even if the image is not; empty beyond the end of the list.
    const char* operator[](std::size_t number) const {
        std::size_t start = 0;
        for (; number > 0 && start < image_.size(); --number)
            start += std::string_view(&image_[start]).size() + 1;
        return start < image_.size() ? &image_[start] : "";
    }

    std::size_t countUpToFirstEmpty() const {
        std::size_t count = 0;
        while (*(*this)[count]) ++count;
        return count;
    }

    const std::string& image() const { return image_; }

private:
    std::string image_;
};

}  // namespace tamrel::tefdb
