#include "list_view.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTreeWidget>

#include "window/qt_bridge.h"

namespace tamrel::vlistctl {
namespace {

constexpr int kLinePadding = 4;

int lineHeight(const QWidget& widget) {
    return widget.fontMetrics().height() + kLinePadding;
}

}  // namespace

ListView::ListView(QWidget* parent, const QStringList& headers)
    : QFrame(parent), lines_(new QTreeWidget(this)), bar_(new QScrollBar(Qt::Vertical, this)) {
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setFocusProxy(lines_);
    setFocusPolicy(Qt::StrongFocus);  // or a label's mnemonic would not lead here

    lines_->setFrameShape(QFrame::NoFrame);
    lines_->setRootIsDecorated(false);
    lines_->setAllColumnsShowFocus(true);
    lines_->setAutoScroll(false);
    lines_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lines_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lines_->setHeaderLabels(headers);
    lines_->setHeaderHidden(headers.isEmpty());
    lines_->header()->setSectionsMovable(false);
    lines_->header()->setSectionResizeMode(QHeaderView::Stretch);
    lines_->installEventFilter(this);
    lines_->viewport()->installEventFilter(this);

    auto* const row = new QHBoxLayout(this);
    row->setContentsMargins({});
    row->setSpacing(0);
    row->addWidget(lines_, 1);
    row->addWidget(bar_);
    bar_->hide();
    connect(bar_, &QScrollBar::valueChanged,
            [this](int position) { change([position](Viewport& view) { view.scrollTo(position); }); });
}

void ListView::setSource(VListSource* source) {
    viewport_.reset();
    if (source != nullptr) viewport_.emplace(*source);
    change([this](Viewport& view) {
        view.setHeight(linesThatFit());
        view.showFirst();
    });
}

void ListView::change(const std::function<void(Viewport&)>& action) {
    if (!viewport_) return;
    action(*viewport_);
    display();
}

void ListView::changeForUser(const std::function<void(Viewport&)>& action) {
    if (!viewport_) return;
    const std::optional<VListItem> before = viewport_->selection();
    change(action);
    const std::optional<VListItem>& now = viewport_->selection();
    if (now && (!before || before->id != now->id)) onSelected();
}

int ListView::linesThatFit() const {
    return lines_->viewport()->height() / lineHeight(*lines_);
}

void ListView::display() {
    lines_->clear();
    for (const VListItem& line : viewport_->lines()) {
        QStringList texts;
        for (const std::string& text : line.texts) texts.append(toQString(text));
        (new QTreeWidgetItem(lines_, texts))->setSizeHint(0, {0, lineHeight(*lines_)});
    }
    if (const std::optional<int> line = viewport_->selectedLine())
        lines_->setCurrentItem(lines_->topLevelItem(*line));

    const QSignalBlocker quiet(bar_);
    bar_->setRange(0, viewport_->lastPosition());
    bar_->setPageStep(viewport_->height());
    if (!bar_->isSliderDown()) bar_->setValue(viewport_->position());
    bar_->setVisible(viewport_->lastPosition() > 0);
}

bool ListView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lines_->viewport()) return handleInArea(*event);
    return event->type() == QEvent::KeyPress && handleKey(static_cast<QKeyEvent&>(*event));
}

bool ListView::handleKey(const QKeyEvent& event) {
    const auto move = [this](int lines) {
        changeForUser([lines](Viewport& view) { view.moveSelection(lines); });
    };
    const int page = std::max(linesThatFit() - 1, 1);
    switch (event.key()) {
    case Qt::Key_Up: move(-1); break;
    case Qt::Key_Down: move(1); break;
    case Qt::Key_PageUp: move(-page); break;
    case Qt::Key_PageDown: move(page); break;
    case Qt::Key_Home: changeForUser(&Viewport::showFirst); break;
    case Qt::Key_End: changeForUser(&Viewport::showLast); break;
    // Qt's own search would see only the lines in view.
    default: return !event.text().isEmpty() && event.text().front().isPrint();
    }
    return true;
}

bool ListView::handleInArea(QEvent& event) {
    switch (event.type()) {
    case QEvent::Resize: change([this](Viewport& view) { view.setHeight(linesThatFit()); }); return false;
    case QEvent::Wheel: QCoreApplication::sendEvent(bar_, &event); return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        const int line = lines_->indexAt(static_cast<QMouseEvent&>(event).pos()).row();
        changeForUser([line](Viewport& view) { view.selectLine(line); });
        if (line >= 0 && event.type() == QEvent::MouseButtonDblClick) onOpened();
        return true;
    }
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease: return true;
    default: return false;
    }
}

}  // namespace tamrel::vlistctl
