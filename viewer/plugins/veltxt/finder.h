#pragma once

// The commands Find, Find Next and Find Prev.

#include "text_search.h"
#include "text_view.h"

namespace tamrel::veltxt {

enum FindDialogControl { kFindEdit = 100, kMatchCaseCheck = 101 };

class Finder {
public:
    /// Starts with the text that was last searched for.
    explicit Finder(TextView& view);

    /// Whether Find Next and Find Prev are offered.
    bool canRepeat() const { return canRepeat_; }
    /// The host's text, which can be searched for at once.
    void setText(const SearchText& wanted);

    /// Asks for a text, and searches forward from the caret.
    void ask();
    /// Selects and shows the next occurrence, or says that there is none.
    void find(Direction direction);

private:
    TextPosition startOfSearch(Direction direction);
    void show(TextRange match, Direction direction);

    TextView& view_;
    SearchText wanted_;
    bool canRepeat_ = false;
    TextRange lastMatch_;
};

}  // namespace tamrel::veltxt
