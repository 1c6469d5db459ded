// The seam through which the test driver stands in for the user.
#pragma once

#include <optional>
#include <string_view>

#include "base/export.h"
#include "window/choosers.h"
#include "window/types.h"

class QDialog;
class QMessageBox;

namespace tamrel::window {

// Each call takes the place of a wait for the user.
class TAMREL_API Automation {
public:
    virtual ~Automation() = default;

    // These three are on the screen, and are to be closed before the call returns.
    virtual void dialogShown(HWND dialog) = 0;
    virtual void messageBoxShown(QMessageBox& box, std::string_view text, std::string_view caption,
                                 UINT style) = 0;
    virtual void chooserShown(QDialog& chooser) = 0;

    virtual std::optional<FileChoice> chooseFiles(const FileChooser& chooser) = 0;
    virtual int choosePopupItem(HMENU menu) = 0;
    virtual void beeped() = 0;
    // The message loop is about to sleep; true when something was done that it should look at instead.
    virtual bool actWhileWaiting() = 0;
};

// The property of a message box's button that holds its answer.
constexpr const char* kAnswerProperty = "answer";

TAMREL_API void setAutomation(Automation* automation);
TAMREL_API Automation* automation();

// Dispatches one message other than WM_QUIT; false when none waits.
TAMREL_API bool dispatchNextMessage();
TAMREL_API void discardMessages();
// The tick count at which the next timer falls due.
TAMREL_API std::optional<std::int64_t> nextTimerTick();
// Qt's code for a virtual key; 0 when it has none.
TAMREL_API int toQtKey(int virtualKey);

}  // namespace tamrel::window
