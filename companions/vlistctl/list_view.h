#pragma once

#include <QFrame>
#include <functional>
#include <optional>

#include "viewport.h"

class QKeyEvent;
class QScrollBar;
class QTreeWidget;

namespace tamrel::vlistctl {

// Shows a Viewport: a list widget that holds just the lines in view, beside a scroll bar for the whole
// source.
class ListView : public QFrame {
public:
    ListView(QWidget* parent, const QStringList& headers);

    std::function<void()> onSelected;
    std::function<void()> onOpened;

    // Null lets go of the source.
    void setSource(VListSource* source);
    const std::optional<Viewport>& viewport() const { return viewport_; }
    // Acts on the viewport, if there is one, and shows the outcome.
    void change(const std::function<void(Viewport&)>& action);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void changeForUser(const std::function<void(Viewport&)>& action);
    bool handleKey(const QKeyEvent& event);
    bool handleInArea(QEvent& event);
    int linesThatFit() const;
    void display();

    QTreeWidget* lines_;
    QScrollBar* bar_;
    std::optional<Viewport> viewport_;
};

}  // namespace tamrel::vlistctl
