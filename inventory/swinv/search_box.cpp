// The "Search:" box that a typed character opens under a list.

#include "swinv/swinv.h"
#include "window/dialog.h"

namespace tamrel {
namespace {

constexpr int kSearchEdit = 144;
constexpr int kLongestSearch = 40;

class SearchBox : public Dialog {
public:
    SearchBox(HWND control, char typed)
        : Dialog({"", ui::Form{{"Search:", ui::Edit{kSearchEdit}.limit(kLongestSearch)}}}),
          control_(control),
          sought_(1, typed) {}

    const std::string& sought() const { return sought_; }

private:
    void onInit() override {
        // The box opens with its upper left corner at the lower left corner of the control.
        const Rect place = GetWindowRect(control_);
        moveTo({place.left, place.bottom});
        setText(kSearchEdit, sought_);
        focus(kSearchEdit);
        edit(kSearchEdit).select(1);
    }

    void onOk() override {
        sought_ = text(kSearchEdit);
        // An emptied box counts as Cancel, so the callback is not called with an empty text.
        end(sought_.empty() ? IDCANCEL : IDOK);
    }

    HWND control_;
    std::string sought_;
};

/// The callback is kept in a property of the control, so that setting another replaces it.
bool setSearch(HWND control, const char* property, SwinvSearchProc search) {
    if (search == nullptr || !IsWindow(control)) return false;
    // Asked before SetProp, after which the property would be there in any case. A second call
    // finds the first callback, puts the new one in its place and answers true without subclassing
    // the control again.
    const bool isSubclassed = GetProp(control, property) != 0;
    SetProp(control, property, reinterpret_cast<LPARAM>(search));
    return isSubclassed || SubclassWindow(control, [=](const MSG& message) -> std::optional<LRESULT> {
               if (message.message != WM_CHARTOITEM) return std::nullopt;
               // The low byte of wParam is the character that was typed.
               SearchBox box(control, static_cast<char>(message.wParam));
               // The callback is looked up when the box has closed, so the one set last is called.
               if (box.run(GetParent(control)) == IDOK)
                   reinterpret_cast<SwinvSearchProc>(GetProp(control, property))(control,
                                                                                 box.sought().c_str());
               // Answered after Cancel too, since the box has already used the character.
               return kCharHandled;
           });
}

}  // namespace

bool VLISTCTLSEARCHSET(HWND control, SwinvSearchProc search) {
    return setSearch(control, "VListSearchRec", search);
}

bool COMBOBOXSEARCHSET(HWND control, SwinvSearchProc search) {
    return setSearch(control, "ComboSearchRec", search);
}

}  // namespace tamrel
