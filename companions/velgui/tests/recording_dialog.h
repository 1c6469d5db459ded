#pragma once

#include <vector>

#include "window/dialog.h"
#include "window_testing/driver.h"

namespace tamrel {

// An open dialog that notes which controls were changed and clicked.
class RecordingDialog : public Dialog {
public:
    explicit RecordingDialog(ui::Node content) : Dialog({"Controls", std::move(content)}) { open(0); }

    WindowDriver driver() const { return WindowDriver(handle()); }

    std::vector<int> changes;
    std::vector<int> clicks;

private:
    void onChange(int id) override { changes.push_back(id); }
    void onClick(int id) override { clicks.push_back(id); }
};

}  // namespace tamrel
