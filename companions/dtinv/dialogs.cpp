// The dialogs that the detail pages lead to.

#include "base/format.h"
#include "listing.h"
#include "tautil/message.h"

namespace tamrel::dtinv {
namespace {

using namespace ui;

// Shows a Listing under a title, with a Close button after the caller's own buttons.
class ListingDialog : public Dialog {
public:
    // The base class is initialized first, so layoutFor still finds the headers before the listing
    // is moved into the member.
    ListingDialog(std::string title, Listing listing, std::vector<Node> buttons = {})
        : Dialog(layoutFor(std::move(title), listing, std::move(buttons))), listing_(std::move(listing)) {}

protected:
    void onInit() override { listing_.fill(list(kDetailList)); }

private:
    static DialogTemplate layoutFor(std::string title, const Listing& listing, std::vector<Node> buttons) {
        // Close ends with IDCANCEL, which DtInv_ShowChangeLog takes as an answer to keep the log.
        buttons.push_back(Ok{IDCANCEL, "Close"});
        return {std::move(title), Column{ListBox{kDetailList}.columns(listing.headers).width(90).lines(16),
                                         Buttons{std::move(buttons)}}};
    }

    Listing listing_;
};

// Clears nothing itself. The id that it ends with tells the caller which log to clear.
class ChangeLogDialog final : public ListingDialog {
public:
    ChangeLogDialog(const ChangeLog& log, bool offerClearAll)
        : ListingDialog("Configuration Change Log", listChanges(log),
                        {Button{kDetailClear, "C&lear"}, Button{kDetailClearAll, "Clear &All"}}),
          offerClearAll_(offerClearAll) {}

private:
    void onInit() override {
        // The base class fills the list, so its onInit has to be called here.
        ListingDialog::onInit();
        enable(kDetailClearAll, offerClearAll_);
    }

    void onClick(int id) override {
        if (id != kDetailClear && id != kDetailClearAll) return;
        // After a "no" the dialog stays open, and the user can still choose otherwise.
        if (TaUtil_AskYesNo(layout().title, "Do you really wish to clear the change log of %s?",
                            id == kDetailClear ? "this workstation" : "every workstation in the list"))
            end(id);
    }

    bool offerClearAll_;
};

// Edits the caller's notes in place. They are written in onOk only, so cancelling leaves them as
// they were.
class NotesDialog final : public Dialog {
public:
    using Notes = FixedText<513>;

    explicit NotesDialog(Notes& notes)
        : Dialog({"Workstation Notes",
                  Column{Edit{kDetailNotesText}.limit(Notes::kMaxLength).lines(10).width(60),
                         Buttons{Ok{}, Cancel{}}}}),
          notes_(notes) {}

private:
    void onInit() override {
        setText(kDetailNotesText, oemToAnsi(notes_));
        // The text is read back from the control, so that a difference made by the conversion or
        // by the control itself does not count as an edit in onOk.
        shown_ = text(kDetailNotesText);
    }

    void onOk() override {
        const std::string typed = text(kDetailNotesText);
        // An unchanged text ends like Cancel: DtInv_EditNotes then returns false, and the stored
        // OEM text is not replaced by one converted to ANSI and back.
        if (typed == shown_) return end(IDCANCEL);
        // When the text does not fit, the user is told the limit and the dialog does not end with
        // IDOK.
        if (!notes_.assign(ansiToOem(typed)))
            return refuse(kDetailNotesText,
                          formatText("The notes can hold %u characters.", Notes::kMaxLength));
        end(IDOK);
    }

    Notes& notes_;
    std::string shown_;
};

}  // namespace

void showListing(HWND owner, std::string title, Listing listing) {
    ListingDialog(std::move(title), std::move(listing)).run(owner);
}

}  // namespace tamrel::dtinv

namespace tamrel {

bool DtInv_EditNotes(HWND owner, FixedText<513>& notes) {
    return dtinv::NotesDialog(notes).run(owner) == IDOK;
}

void DtInv_ShowSoftware(HWND owner, const SoftwareList& list, std::uint32_t choice) {
    dtinv::showListing(owner, "Applications Found", dtinv::listSoftware(list, choice));
}

ChangeLogAnswer DtInv_ShowChangeLog(HWND owner, const ChangeLog& log, bool offerClearAll) {
    // Only a confirmed button gives one of the two ids; every other way out keeps the log.
    switch (dtinv::ChangeLogDialog(log, offerClearAll).run(owner)) {
    case kDetailClear: return kClearChangeLog;
    case kDetailClearAll: return kClearAllChangeLogs;
    default: return kKeepChangeLog;
    }
}

}  // namespace tamrel
