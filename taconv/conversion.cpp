/*
 * Keeps the state that a conversion shares with its user: the records done, whether the user has
 * cancelled, and whether errors are passed over in silence. A converter first calls
 * openProgress(), which creates the box that advance() dereferences, and then advance() as it
 * copies. Both advance() and mayPassOverError() can set cancelled_, which is not cleared again, so
 * a converter stops at the first false.
 */
#include "conversion.h"

#include "base/clock.h"
#include "base/path.h"
#include "base/site.h"
#include "window/dialog.h"

namespace tamrel::taconv {
namespace {

constexpr int kOpeningTicks = 18;
constexpr int kTickMilliseconds = 55;

using namespace ui;

DialogTemplate errorDialog(std::string_view subject) {
    std::vector<Node> rows{
        Text{"An error occurred converting the database.  Select OK to continue with the "
             "conversion.  Select cancel to stop the conversion."}};
    if (!subject.empty()) rows.push_back(Text{Conversion::kSubjectText, std::string(subject)});
    rows.push_back(CheckBox{Conversion::kIgnoreBox, "Ignore Any Other Errors"});
    rows.push_back(Buttons{Ok{Conversion::kGoOnButton}, Cancel{}});
    return {"Database Conversion Error", Column(std::move(rows))};
}

class ErrorDialog : public Dialog {
public:
    ErrorDialog(bool& ignoresErrors, std::string_view subject)
        : Dialog(errorDialog(subject)), ignoresErrors_(ignoresErrors) {}

private:
    void onChange(int /*id*/) override { ignoresErrors_ = isChecked(Conversion::kIgnoreBox); }

    bool& ignoresErrors_;
};

}  // namespace

Conversion::Conversion(OldDatabase& oldDatabase, std::string pathOfNew, const Options& options, HWND owner)
    : old(oldDatabase),
      newPath(std::move(pathOfNew)),
      siteId(Site::id()),
      name_(fileNameOf(options.path)),
      owner_(owner),
      ignoresErrors_(options.ignoresErrors) {}

void Conversion::openProgress(std::int64_t total) {
    progress_.emplace(owner_, ProgressOptions{std::string(kCaption), "Converting " + name_, total});
    // 18 ticks of 55 ms make 990 ms. The result of advance(0) can be dropped because the loop
    // tests cancelled_ itself.
    for (int tick = 0; tick < kOpeningTicks && HasDisplay() && !cancelled_; ++tick) {
        Clock::sleep(kTickMilliseconds);
        (void)advance(0);
    }
}

bool Conversion::advance(int records) {
    done_ += records;
    cancelled_ |= !progress_->update(done_);
    return !cancelled_;
}

bool Conversion::mayPassOverError(std::string_view subject) {
    // Ticking the box writes through the reference into ignoresErrors_, so later errors are passed
    // over without a dialog. After a cancel no dialog appears either, and the answer is false.
    if (!cancelled_ && !ignoresErrors_)
        cancelled_ = ErrorDialog(ignoresErrors_, subject).run(GetActiveWindow()) != IDOK;
    return !cancelled_;
}

}  // namespace tamrel::taconv
