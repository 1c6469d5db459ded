#pragma once

#include <memory>

#include "text_view.h"
#include "viewer/messages.h"

namespace tamrel::veltxt {

/// Puts the selected text on the clipboard, with CR LF after each of its lines. The parser hands the lines
/// over one by one, and a long text goes on being copied in slices, between the user's messages, while the
/// status window says how far the copy has come; so does a column, whose lines are measured one by one. A
/// window that nobody sees is copied at once, and so is a copy that a host prints.
class Copier {
public:
    static constexpr int kTimer = 2;

    explicit Copier(TextView& view);
    ~Copier();
    Copier(const Copier&) = delete;
    Copier& operator=(const Copier&) = delete;

    /// Beeps when there is no selection. Takes the place of a copy that is going on.
    void copySelection(CopyTarget* target = nullptr);
    /// The next slice of a copy that is going on.
    void onTimer();
    bool isCopying() const { return job_ != nullptr; }
    /// Leaves the clipboard as it is.
    void cancel();

private:
    struct Job;

    /// False once the copy has ended, whether or not it succeeded.
    bool copySlice();
    void finish();
    void showProgress();

    TextView& view_;
    std::shared_ptr<Job> job_;
};

}  // namespace tamrel::veltxt
