#pragma once

#include <string_view>

#include "viewer/file_info.h"
#include "window/menu.h"
#include "window/window.h"

namespace tamrel::view {

/// The viewer program's main window: one document window for each file, and for each object opened from one.
class Frame : public Window {
public:
    /// The frame's own commands; all others are a ViewerCommand.
    enum Command { kOpen = 10, kClose, kExit, kCustomize, kNextWindow, kTile, kCascade };

    Frame();
    ~Frame() override { destroy(); }

    void open(std::string_view path);
    HWND activeViewer() const;
    HWND statusWindow() const { return status_; }

private:
    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool onCommand(int id, int code) override;

    void buildMenu();
    void enableCommands();
    HWND activeDocument() const;
    HWND open(VWRREQUEST request);
    void chooseFile();

    Menu menu_;
    HWND client_ = 0;
    HWND status_ = 0;
};

}  // namespace tamrel::view
