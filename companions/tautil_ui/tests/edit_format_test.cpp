/*
 * Types keys into the fields of an open dialog and checks which characters each edit format keeps,
 * drops or changes. typed() sends the keys and returns what the field then holds, so an
 * expectation covers both the filtering and the change of case.
 */
#include "tautil/edit_format.h"

#include "testing/test.h"
#include "velgui/browse_edit.h"
#include "window/dialog.h"
#include "window_testing/driver.h"

namespace tamrel {
namespace {

enum { kField = 100, kPath };

class EditFormatTest : public SiteTest {
protected:
    std::string typed(int id, std::string_view keys) const {
        user.type(id, keys);
        return user.text(id);
    }

    // The order matters: user is built from dialog.open(0), so the dialog has to be constructed
    // before it.
    UiDriver ui;
    Dialog dialog{{"Formats", ui::Column{ui::Edit{kField}, ui::BrowseEdit{kPath}}}};
    WindowDriver user{dialog.open(0)};
};

TEST_F(EditFormatTest, EachFormatTakesItsOwnCharacters) {
    const struct {
        EditFormat format;
        std::string_view keys;
        std::string_view kept;
    } kCases[] = {
        {kEditDigits, "1a-2 ", "12"},
        {kEditHexNumber, "0xFg9", "0f9"},
        {kEditFileName, "A\\b*.E|XE", "Ab*.EXE"},
        {kEditPath, "C:\\My Data\\<A>.LIC", "c:\\my data\\a.lic"},
        {kEditExtensionList, "com .exe\\", "COM EXE"},
        {kEditSiteId, "n y-1", "NY1"},
        {kEditDate, "7/4/96x", "7/4/96"},
        {kEditTime, "11:30 pm!", "11:30 pm"},
        {kEditUpperCase, "a-1", "A-1"},
    };
    // All cases share one field and expect only their own text, so a new format has to replace the
    // last one, and typing has to replace the old text.
    for (const auto& [format, keys, kept] : kCases) {
        ASSERT_TRUE(TaUtil_SetEditFormat(dialog.handle(), kField, format));
        EXPECT_EQ(typed(kField, keys), kept);
    }
}

TEST_F(EditFormatTest, FiltersWidenAFormatUntilItIsReleased) {
    // The lambda accepts 'b' but not 'B', yet "B" arrives as "b": the change of case comes before
    // the filter is asked. 'c' passes neither test and is dropped.
    TaUtil_SetEditFilter(dialog.handle(), kPath, kEditDigits | kEditLowerCase,
                         [](char character) { return character == '.' || character == 'b'; });
    EXPECT_EQ(typed(kPath, "1.0B2c"), "1.0b2");
    // Text set by the program is not filtered, although none of these characters could be typed
    // here.
    dialog.setText(kPath, "(N/A)");
    EXPECT_EQ(user.text(kPath), "(N/A)");

    EXPECT_TRUE(TaUtil_ReleaseEditFormat(dialog.handle(), kPath));
    EXPECT_EQ(typed(kPath, "Any"), "Any");
    EXPECT_FALSE(TaUtil_SetEditFormat(dialog.handle(), 999, kEditDigits));
}

}  // namespace
}  // namespace tamrel
