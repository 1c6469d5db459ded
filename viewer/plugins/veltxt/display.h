#pragma once

// The display of one viewer window, from the load of a document to its unload.

#include "clipboard.h"
#include "finder.h"
#include "mouse.h"
#include "text_view.h"

namespace tamrel::veltxt {

class Display {
public:
    /// Also brings the stored modes into the window's view flags, for the parser to see.
    Display(HWND viewer, TxtVIEWREC& record);

    /// Shows the first lines, once the parser has loaded the document.
    void start();
    /// After this, the object touches neither the parser's blocks nor the engine's.
    void stop();

    bool isReady() const { return view_.lines.isReady(); }
    /// The parser has failed for good: not merely once, while it tells the user and before it tries again.
    bool hasFailed() const { return !isReady() && !view_.lines.isRequesting(); }
    std::uint16_t capabilities();
    void paint();
    /// Also while the parser shows a message, which is what takes the focus then.
    void loseFocus();
    /// Answers 1.
    LRESULT showPopupMenu(Point point);
    /// The messages that need the document.
    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam);

private:
    void onCommandMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void onScroll(UINT message, WPARAM code, LPARAM thumb);
    LRESULT askParser(UINT message) const;
    bool parserWantsFixedPitch() const;
    void offerStoredFont();
    void applyFont();
    void applyViewFlags();
    void regenerate();

    TextView view_;
    Mouse mouse_{view_};
    Finder finder_{view_};
    Copier copier_{view_};
    bool oemText_ = false;
    Font windowFont_;
};

}  // namespace tamrel::veltxt
