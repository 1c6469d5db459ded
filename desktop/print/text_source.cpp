#include "text_source.h"

#include <algorithm>

namespace tamrel::print {
namespace {

constexpr std::uint64_t kWindowSize = 0x7000;

}  // namespace

bool TextSource::atEnd() {
    if (ahead_.empty() && taken_ < length_ && !failed_) {
        window_.resize(std::min(kWindowSize, length_ - taken_));
        failed_ = !file_.readExactlyAt(taken_, window_).ok();
        if (!failed_) ahead_ = asText(window_);
    }
    return ahead_.empty();
}

std::optional<char> TextSource::take() {
    if (atEnd()) return {};
    const char character = ahead_.front();
    ahead_.remove_prefix(1);
    ++taken_;
    return character;
}

int TextSource::percentTaken() const {
    return taken_ == length_ ? 100 : static_cast<int>(taken_ * 100 / length_);
}

}  // namespace tamrel::print
