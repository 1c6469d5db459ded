/*
 * Lets the user edit one publisher record in a dialog and writes the fields back only on OK. One
 * list pairs the controls with the record's fields, and both the filling at the start and the
 * taking at the end go through it. The record belongs to the caller and is changed in place.
 */
#include "publisher_editor.h"

#include "base/format.h"
#include "base/text.h"
#include "library_dialog.h"

namespace tamrel::swinv {
namespace {

using namespace ui;

// clang-format off
const DialogTemplate kPublisherDialog{"Software Publisher Information", Column{
    Form{{"&Name:", Edit{kNameEdit}.limit(40)},
         {"&Address:", Edit{kAddressEdit}.limit(40)},
         {"", Edit{kAddressEdit + 1}.limit(40)},
         {"", Edit{kAddressEdit + 2}.limit(40)},
         {"&Telephone:", Edit{kTelephoneEdit}.limit(20)},
         {"", Edit{kTelephoneEdit + 1}.limit(20)},
         {"N&otes:", Edit{kPublisherNotesEdit}.limit(300).lines(4)}},
    Buttons{Ok{}, Cancel{}, Help{kHelpButton}}}};
// clang-format on

class PublisherEditor : public LibraryDialog {
public:
    PublisherEditor(SWINV_PUBREC& publisher, const PublisherNameTaken& isTaken)
        : LibraryDialog(kPublisherDialog, kPublisherEditorHelp), publisher_(publisher), isTaken_(isTaken) {}

private:
    template <class Visitor>
    void forEachField(Visitor visit) {
        visit(kNameEdit, publisher_.name);
        // The lines of a group have consecutive control ids: 105 to 107 for the address, 108 and
        // 109 for the telephone.
        for (int id = kAddressEdit; auto& line : publisher_.address) visit(id++, line);
        for (int id = kTelephoneEdit; auto& line : publisher_.telephone) visit(id++, line);
        visit(kPublisherNotesEdit, publisher_.notes);
    }

    void onInit() override {
        forEachField([this](int id, const auto& field) { showField(id, field); });
        // Sets OK for the name that the record came with, so an empty one starts with OK disabled.
        onChange(kNameEdit);
    }

    // A name of blanks alone would be a line that nobody can see or find.
    std::string name() const { return std::string(trim(text(kNameEdit))); }

    void onChange(int /*id*/) override { enable(IDOK, !name().empty()); }

    void onOk() override {
        // Programs find their publisher by its name, which must therefore be one publisher's only.
        const std::string name = this->name();
        // The id lets a publisher keep its own name. A refusal comes before any field is taken, so
        // the record is still untouched.
        if (isTaken_ && isTaken_(name, publisher_.id.value()))
            return refuse(kNameEdit, formatText("Name: there is already a publisher called \"%s\".", name));
        // takeField() reads the control, so the trimmed name must be there first.
        setText(kNameEdit, name);
        forEachField([this](int id, auto& field) { takeField(id, field); });
        end(IDOK);
    }

    SWINV_PUBREC& publisher_;
    PublisherNameTaken isTaken_;
};

}  // namespace

bool editPublisher(HWND owner, SWINV_PUBREC& publisher, const PublisherNameTaken& isTaken) {
    return PublisherEditor(publisher, isTaken).run(owner) == IDOK;
}

}  // namespace tamrel::swinv
