// A small dialog and its tests, written as a model for others.
#include "base/text.h"
#include "testing/test.h"
#include "window/dialog.h"
#include "window_testing/driver.h"

namespace tamrel {
namespace {

// An empty expiryDays means the account does not expire, which is distinct from 0 days left.
struct Account {
    std::string name;
    int role = 0;
    std::optional<long> expiryDays;
};

// The rules live outside the dialog.
Status checkName(std::string_view name) {
    // Case is ignored, so the test's "supervisor" is refused too. An empty name passes here;
    // updateControls() holds it back by disabling OK.
    if (equalIgnoringCase(name, "Supervisor")) return {Error::kAlreadyExists, "That name is taken."};
    return {};
}

constexpr int kNameEdit = 101;
constexpr int kRoleCombo = 102;
constexpr int kExpiresBox = 103;
constexpr int kDaysEdit = 104;

using namespace ui;

// clang-format off
const DialogTemplate kAccountDialog{"Account", Column{
    Form{{"&Name:", Edit{kNameEdit}.limit(32)},
         {"&Role:", ComboBox{kRoleCombo}.items({"User", "Operator", "Administrator"})}},
    Group{"Expiry", Column{
        CheckBox{kExpiresBox, "The account &expires"},
        Form{{"&Days left:", Edit{kDaysEdit}.digits().limit(3)}}.indented()}},
    Buttons{Ok{}, Cancel{}, Help{}}}};
// clang-format on

class AccountDialog : public Dialog {
public:
    // Keeps a reference, so the account must outlive the dialog. Only onOk() writes to it, which
    // is why cancelling leaves it as it was.
    explicit AccountDialog(Account& account) : Dialog(kAccountDialog), account_(account) {}

private:
    void onInit() override {
        setText(kNameEdit, account_.name);
        list(kRoleCombo).select(account_.role);
        setChecked(kExpiresBox, account_.expiryDays.has_value());
        if (account_.expiryDays) setNumber(kDaysEdit, *account_.expiryDays);
        // Comes last because it reads the name and the check box filled in above.
        updateControls();
    }

    // Recomputes both dependent states whichever control changed, so the id is not needed.
    void onChange(int /*id*/) override { updateControls(); }

    void onOk() override {
        // Returns before the assignment below, so a refused name leaves every field of the account
        // untouched.
        if (const Status status = checkName(text(kNameEdit)); !status.ok()) return refuse(kNameEdit, status);
        // The role is the index in the combo's item list, so "Operator" is stored as 1. Days still
        // in the edit are dropped when the box is unchecked.
        account_ = {text(kNameEdit), list(kRoleCombo).selection(),
                    isChecked(kExpiresBox) ? number(kDaysEdit) : std::nullopt};
        end(IDOK);
    }

    void updateControls() {
        enable(kDaysEdit, isChecked(kExpiresBox));
        enable(IDOK, !text(kNameEdit).empty());
    }

    Account& account_;
};

class AccountDialogTest : public ::testing::Test {
protected:
    UiDriver ui;
    Account account{"Alice"};
};

TEST_F(AccountDialogTest, StoresWhatWasEntered) {
    // The script is registered before run(), which returns only once the dialog has ended.
    ui.expectDialog("Account", [](WindowDriver dialog) {
        EXPECT_FALSE(dialog.isEnabled(kDaysEdit));
        dialog.type(kNameEdit, "Bob");
        dialog.select(kRoleCombo, "Operator");
        dialog.check(kExpiresBox);
        // The edit takes digits only, so "3x0" leaves "30" and is stored as 30.
        dialog.type(kDaysEdit, "3x0");
        look(dialog, "account");
        dialog.click(IDOK);
    });

    EXPECT_EQ(AccountDialog(account).run(0), IDOK);

    EXPECT_EQ(account.name, "Bob");
    EXPECT_EQ(account.role, 1);
    EXPECT_EQ(account.expiryDays, 30);
}

TEST_F(AccountDialogTest, RefusesATakenNameAndChangesNothing) {
    ui.expectDialog("Account", [&](WindowDriver dialog) {
        dialog.type(kNameEdit, "");
        EXPECT_FALSE(dialog.isEnabled(IDOK));
        dialog.type(kNameEdit, "supervisor");
        dialog.click(IDOK);
        EXPECT_EQ(ui.takeMessage().text, "That name is taken.");
        EXPECT_TRUE(dialog.hasFocus(kNameEdit));
        dialog.press(VK_ESCAPE);
    });

    EXPECT_EQ(AccountDialog(account).run(0), IDCANCEL);

    EXPECT_EQ(account.name, "Alice");
}

}  // namespace
}  // namespace tamrel
