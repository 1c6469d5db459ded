#pragma once

#include <utility>

#include "editing/messages.h"
#include "window/dialog.h"

namespace tamrel::tefsite {

/// A dialog with a topic in the site manager's help.
class SiteDialog : public Dialog {
public:
    SiteDialog(DialogId id, DialogTemplate layout) : Dialog(std::move(layout)), id_(id) {}

private:
    void onActivate() override { setHelpContext(id_); }
    void onHelp() override { showHelp(handle(), id_); }

    DialogId id_;
};

}  // namespace tamrel::tefsite
