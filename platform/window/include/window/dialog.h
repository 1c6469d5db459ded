// The base class of dialogs.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/export.h"
#include "base/status.h"
#include "window/controls.h"
#include "window/dialog_template.h"
#include "window/message_box.h"
#include "window/window.h"

namespace tamrel {

// A dialog fills its controls in onInit, keeps them consistent in onChange, acts in onClick, and takes their
// values in onOk. The controls exist from onInit until onDestroy. A dialog can be run more than once.
class TAMREL_API Dialog : public Window {
public:
    // What run() gives when the dialog could not be made.
    static constexpr int kFailed = -1;

    explicit Dialog(DialogTemplate layout);

    // Shows the dialog, blocks the program's other windows and gives the value of end(). With no display it
    // says so on standard error, and is cancelled as by Esc.
    int run(HWND owner);
    // Shows the dialog and returns. It lives until end(), destroy() or the end of this object. With
    // `blocking`, the program's other windows take no input meanwhile, as under a progress box.
    HWND open(HWND owner, bool blocking = false);
    // Makes the dialog a child that fills `parent`: a page, or the content of a window. Enter, Esc and F1 go
    // to the dialog around it, if there is one.
    HWND embed(HWND parent, int id = 0);

    // Closes the dialog. In an embedded dialog it closes the dialog around it.
    void end(int result);

    const DialogTemplate& layout() const { return layout_; }

    // ---- The controls, by number ----

    HWND item(int id) const { return GetDlgItem(handle(), id); }
    EditControl edit(int id) const { return EditControl(item(id)); }
    ListControl list(int id) const { return ListControl(item(id)); }

    std::string text(int id) const { return GetWindowText(item(id)); }
    void setText(int id, std::string_view text) { SetWindowText(item(id), text); }
    // Nothing unless the text, blanks aside, is a whole decimal number.
    std::optional<long> number(int id) const;
    void setNumber(int id, long value) { setText(id, std::to_string(value)); }

    bool isChecked(int id) const { return IsButtonChecked(item(id)); }
    void setChecked(int id, bool check = true) { CheckButton(item(id), check); }
    // The first of these buttons that is checked, or 0.
    int checkedOf(std::initializer_list<int> ids) const;

    bool isEnabled(int id) const { return IsWindowEnabled(item(id)); }
    void enable(int id, bool enable = true) { EnableWindow(item(id), enable); }
    void enable(std::initializer_list<int> ids, bool enable = true);
    // A dialog that cannot be resized shrinks and grows with what it shows.
    void show(int id, bool show = true) { ShowWindow(item(id), show ? SW_SHOW : SW_HIDE); }
    void show(std::initializer_list<int> ids, bool show = true);
    // Also selects the text of an edit field.
    void focus(int id);
    void setDefaultButton(int id);

    void setTitle(std::string_view title) { SetWindowText(handle(), title); }
    // Called in onInit, puts the dialog's corner there in place of centring it on its owner.
    void moveTo(Point screenPoint);

protected:
    virtual void onInit() {}
    // The Ok and Cancel buttons, and the commands IDOK and IDCANCEL, with which they end the dialog by
    // default. Esc and the close box also cancel, unless the Cancel button is disabled.
    virtual void onOk() { end(IDOK); }
    virtual void onCancel() { end(IDCANCEL); }
    // The Help button or F1. By default says that there is no help.
    virtual void onHelp();
    // Any other push button, check box or radio button; also a command from a menu or from the program.
    virtual void onClick(int /*id*/) {}
    // The user changed a control: typed, checked or selected. Follows onClick for a check box or radio
    // button.
    virtual void onChange(int /*id*/) {}
    virtual void onDoubleClick(int /*list*/) {}
    // The dialog became the active window, or the page came to the front.
    virtual void onActivate() {}

    // Owner-drawn lists.
    virtual void onDrawItem(const DRAWITEMSTRUCT& /*item*/) {}
    virtual int onMeasureItem(int /*list*/) { return 0; }
    virtual int onCompareItems(int /*list*/, LPARAM /*first*/, LPARAM /*second*/) { return 0; }
    virtual void onDeleteItem(int /*list*/, LPARAM /*data*/) {}

    // Sorts every notification into the handlers above. Override it for other codes, and pass the rest on.
    bool onCommand(int id, int code) override;
    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    // Says what is wrong, under the dialog's title unless there is a caption, and puts the focus on the
    // control.
    void refuse(int id, std::string_view message, std::string_view caption = {});
    void refuse(int id, const Status& status);

private:
    enum class Mode { Modal, Modeless, Embedded };

    bool build(Mode mode, HWND parent, int id);
    void present();
    void press(int id);
    void abandon();

    DialogTemplate layout_;
    Mode mode_ = Mode::Modal;
    std::optional<int> result_;
    std::optional<Point> place_;
};

}  // namespace tamrel
