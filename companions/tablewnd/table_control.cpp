/*
 * Runs the table window as a Qt list over a model of the view. Showing, reloading and sorting all
 * go through startReading(), which restarts the view, reads a first batch at once and leaves the
 * rest to a timer. Each batch passes through read(), which updates the rows, the column widths,
 * the selection and the count. A bookmark carries the selection and the scroll position across a
 * restart, until its record turns up or the user selects something else.
 */
#include "table_control.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QInputEvent>
#include <QLabel>
#include <QProxyStyle>
#include <QScrollBar>
#include <QTableView>
#include <algorithm>

#include "base/format.h"
#include "button_rows.h"
#include "tefscal/dialogs.h"
#include "window/dialog_template.h"

namespace tamrel::tablewnd {
namespace {

/// Enough to fill a tall window.
constexpr std::size_t kFirstRecords = 100;
/// Few enough to keep the program responsive.
constexpr std::size_t kRecordsPerIdleStep = 1000;
constexpr int kWidestFittedColumn = 45;  // characters
constexpr int kMargin = 6;

/// Qt's contiguous mode lets Ctrl extend a range, or take a row out of its middle. Here only Shift and a drag
/// extend, and everything else selects one row.
class RangeList : public QTableView {
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override {
        const auto command = QTableView::selectionCommand(index, event);
        // The event is null when the selection is changed by the program, and only an input event
        // has modifiers, so the cast below depends on this test.
        const bool isInput = event && event->isInputEvent();
        const bool hasControl =
            isInput && (static_cast<const QInputEvent*>(event)->modifiers() & Qt::ControlModifier);
        const bool breaksRange =
            hasControl || (command & (QItemSelectionModel::Toggle | QItemSelectionModel::Deselect));
        // A click with Ctrl, or a command that would take rows out, selects the one row instead,
        // which keeps the selection unbroken.
        return breaksRange ? QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows : command;
    }
};

/// Keeps a number at the right of its cell clear of the text that follows.
class PaddedCells : public QProxyStyle {
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
        const bool isPadding = metric == PM_FocusFrameHMargin || metric == PM_HeaderMargin;
        return isPadding ? kMargin : QProxyStyle::pixelMetric(metric, option, widget);
    }
};

}  // namespace

QWidget* TableControl::createWidget(QWidget* parent, const WindowSpec&) {
    createList();
    count_ = new QLabel;
    buttons_ = new ButtonRows(kMargin);
    auto* const bar = new QHBoxLayout;
    bar->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    bar->addWidget(buttons_);
    bar->addSpacing(2 * kMargin);
    bar->addWidget(count_);

    auto* const frame = new QWidget(parent);
    auto* const layout = new QVBoxLayout(frame);
    layout->setContentsMargins({});
    layout->setSpacing(0);
    layout->addWidget(list_);
    layout->addLayout(bar);
    frame->setFocusProxy(list_);
    frame->setAutoFillBackground(true);

    // With the frame as its context, the connection ends when the frame is destroyed.
    QObject::connect(&idle_, &QTimer::timeout, frame,
                     [this] { read([this] { return view()->readMore(kRecordsPerIdleStep); }); });
    return frame;
}

void TableControl::createList() {
    list_ = new RangeList;
    // Setting the model creates the selection model, so this has to come before the connection to
    // it below.
    list_->setModel(&model_);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setSelectionMode(QAbstractItemView::ContiguousSelection);
    list_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    list_->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    list_->setAlternatingRowColors(true);
    list_->setShowGrid(false);
    list_->setWordWrap(false);
    list_->setTabKeyNavigation(false);
    list_->verticalHeader()->hide();
    // Qt keeps rows at least as high as the header's minimum, which could be more than the height
    // set next.
    list_->verticalHeader()->setMinimumSectionSize(1);
    list_->verticalHeader()->setDefaultSectionSize(list_->fontMetrics().height() + kMargin);

    QHeaderView* const headings = list_->horizontalHeader();
    auto* const style = new PaddedCells;
    list_->setStyle(style);
    headings->setStyle(style);
    // setStyle() does not take ownership, so the list becomes the parent and the style is deleted
    // with it.
    style->setParent(list_);
    headings->setHighlightSections(false);
    // Limits how many rows are measured when columns are fitted: 100 / 2 = 50.
    headings->setResizeContentsPrecision(kFirstRecords / 2);
    // Qt by default selects a column when its heading is pressed, whereas a heading here is for
    // sorting.
    QObject::disconnect(headings, nullptr, list_, SLOT(selectColumn(int)));
    QObject::connect(headings, &QHeaderView::sectionClicked, list_, [this](int column) { sortBy(column); });
    QObject::connect(list_, &QTableView::doubleClicked, list_, [this] { notify(kTableRowOpened); });
    QObject::connect(list_->selectionModel(), &QItemSelectionModel::selectionChanged, list_, [this] {
        // A choice by the user outranks the bookmark. Otherwise a later batch would move the
        // selection back.
        bookmark_.reset();
        notify(kTableSelectionChanged);
    });
}

std::optional<LRESULT> TableControl::onMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    // The buttons are children of this window, so their commands arrive here and are passed on,
    // and the parent's answer is returned.
    if (message == WM_COMMAND) return SendMessage(GetParent(handle()), message, wParam, lParam);
    if (message == WM_KEYDOWN && wParam == VK_RETURN && currentRow()) return notify(kTableRowOpened);
    if (message == WM_DESTROY) {
        // The widgets linger until the message loop runs; the database must not.
        idle_.stop();
        model_.reset([this] {
            if (view()) view()->restart();
        });
    }
    return std::nullopt;
}

void TableControl::addButton(const TableButton& button) {
    buttons_->add(widgetOf(CreateControl(handle(), ui::Button{button.id, button.label})));
}

// The view must not be null, as the calls below use it at once. A new view needs no restart, hence
// the empty function.
void TableControl::show(std::unique_ptr<TSCAL> view) {
    model_.setView(std::move(view));
    needsFitting_ = true;
    showSortOrder();
    startReading([] {});
}

void TableControl::reload() {
    if (view()) startReading([this] { view()->restart(); });
}

void TableControl::startReading(const std::function<void()>& restart) {
    // Taken down before the reset, which clears the selection and the scroll position. A bookmark
    // still waiting from an earlier restart is kept, so reloading twice in quick succession does
    // not lose the original record.
    const std::size_t row = selection().first;
    const Bookmark bookmark =
        bookmark_.value_or(Bookmark{view()->recordOf(row), row, list_->verticalScrollBar()->value()});
    model_.reset(restart);
    bookmark_ = bookmark;
    // Started before the first batch, because read() stops the timer if that batch was all. 2,500
    // records arrive as 100, 1,000, 1,000 and 400.
    idle_.start();
    read([this] { return view()->readMore(kFirstRecords); });
    // Resetting the model clears the selection without a signal from Qt, so the parent is told
    // here.
    notify(kTableSelectionChanged);
}

void TableControl::finishReading() {
    // Goes through read() like any batch, so the timer is stopped and the parent learns that the
    // rows are complete.
    if (view() && view()->isReading()) read([this] { return view()->readAll(); });
}

void TableControl::read(const std::function<Status()>& step) {
    const Status status = step();
    const bool isComplete = !view()->isReading();
    if (isComplete) idle_.stop();
    model_.showNewRows();
    if (needsFitting_) fitColumns();
    restoreBookmark();
    showCount();
    if (isComplete) notify(kTableRowsRead);
    // Comes last, since the message box waits for the user; by then the rows, the count and the
    // timer are up to date.
    report(status);
}

void TableControl::restoreBookmark() {
    if (!bookmark_ || view()->rowCount() == 0) return;
    const std::optional<std::size_t> found =
        bookmark_->record ? view()->rowOf(*bookmark_->record) : std::nullopt;
    // The record may still be in a batch to come, so the bookmark waits. Once reading is over, the
    // old place is used instead, or the last row if the list has become shorter: place 40 in a
    // list of 30 rows gives row 29.
    if (!found && bookmark_->record && view()->isReading()) return;
    // Taken out before the selection changes, because that change resets bookmark_ through the
    // signal.
    const Bookmark bookmark = *std::exchange(bookmark_, std::nullopt);
    list_->scrollTo(model_.index(std::min(bookmark.topRow, model_.rowCount() - 1), 0),
                    QAbstractItemView::PositionAtTop);
    select({found.value_or(std::min(bookmark.row, view()->rowCount() - 1)), 1});
}

void TableControl::sortBy(int column) {
    SortOrder order{view()->columns()[column]};
    // A new order is ascending unless the view already has just that order. Repeated clicks on one
    // heading thus give ascending, descending, ascending.
    order.descending = view()->sortOrder() == order;
    startReading([&] { view()->setSortOrder(order); });
    showSortOrder();
}

void TableControl::showSortOrder() {
    const std::optional<SortOrder>& order = view()->sortOrder();
    const std::vector<std::size_t>& columns = view()->columns();
    // The field sorted by need not be among the columns shown. The section is then -1, which shows
    // no arrow. With the columns 4, 0 and 7, sorting by 7 marks section 2.
    const auto column = order ? std::ranges::find(columns, order->field) : columns.end();
    QHeaderView* const headings = list_->horizontalHeader();
    headings->setSortIndicatorShown(true);
    const int section = column == columns.end() ? -1 : static_cast<int>(column - columns.begin());
    headings->setSortIndicator(section,
                               order && order->descending ? Qt::DescendingOrder : Qt::AscendingOrder);
    // Makes room for the arrow; a column that is wide enough keeps its width.
    if (section >= 0)
        list_->setColumnWidth(section,
                              std::max(list_->columnWidth(section), headings->sectionSizeHint(section)));
}

void TableControl::chooseFields() {
    if (!view()) return;
    const std::optional<std::vector<std::size_t>> columns = TScal_SelectFields(handle(), *view());
    // The window may have been destroyed while the dialog was open, so its handle is tested again.
    if (!columns || !handle()) return;
    // Kept by place and not by record, since other columns leave the rows in their order. The
    // reset would clear it.
    const RowRange selected = selection();
    Status saved;
    model_.reset([&] { saved = view()->setColumns(*columns); });
    fitColumns();
    select(selected);
    report(saved);
}

/// To the headings and the first rows. An empty list is fitted again when it has some.
void TableControl::fitColumns() {
    const int character = list_->fontMetrics().averageCharWidth();
    // Qt would leave room for the sort arrow in every heading.
    list_->horizontalHeader()->setSortIndicatorShown(false);
    list_->resizeColumnsToContents();
    // Adds one character of space to each column after the limit is applied. With characters 7
    // wide, a column needing 100 gets 107, and one needing 900 gets 45 * 7 + 7 = 322.
    for (int column = 0; column < model_.columnCount(); ++column)
        list_->setColumnWidth(
            column, std::min(list_->columnWidth(column), kWidestFittedColumn * character) + character);
    // Turns the sort arrow on again and widens its column if needed.
    showSortOrder();
    needsFitting_ = model_.rowCount() == 0;
}

void TableControl::showCount() {
    const std::size_t rows = view()->rowCount();
    const Filter& filter = view()->description().filter;
    std::string text =
        view()->isReading() ? "Reading..." : formatText(rows == 1 ? "%u row" : "%u rows", rows);
    if (!filter.conditions.empty())
        text += filter.name.empty() ? ", filtered" : ", filtered by " + filter.name;
    count_->setText(toQString(text));
}

void TableControl::report(const Status& status) const {
    if (!status.ok())
        MessageBox(handle(), status.message(), GetWindowText(GetParent(handle())), MB_ICONEXCLAMATION);
}

RowRange TableControl::selection() const {
    // Qt may hold one unbroken selection as several ranges, in no certain order. Rows 6 to 9 and 3
    // to 5 give first 3 and count 7.
    const QItemSelection ranges = list_->selectionModel()->selection();
    if (ranges.isEmpty()) return {};
    const auto top = static_cast<std::size_t>(std::ranges::min(ranges, {}, &QItemSelectionRange::top).top());
    const auto bottom =
        static_cast<std::size_t>(std::ranges::max(ranges, {}, &QItemSelectionRange::bottom).bottom());
    return {top, bottom - top + 1};
}

std::optional<std::size_t> TableControl::currentRow() const {
    const RowRange selected = selection();
    if (selected.count == 0) return std::nullopt;
    // Qt's current index can be missing or lie outside the selection. The clamp brings it in: with
    // rows 3 to 9 selected and no current index, the answer is row 3.
    return std::clamp<std::size_t>(std::max(list_->currentIndex().row(), 0), selected.first,
                                   selected.first + selected.count - 1);
}

void TableControl::select(RowRange rows) {
    const QModelIndex first = model_.index(static_cast<int>(rows.first), 0);
    const QModelIndex last = model_.index(static_cast<int>(rows.first + rows.count) - 1, 0);
    // An empty range, or one that reaches beyond the rows that have arrived, clears the selection.
    if (rows.count == 0 || !first.isValid() || !last.isValid()) return list_->clearSelection();
    // Moves the current index without touching the selection, which the next call then sets as a
    // whole.
    list_->selectionModel()->setCurrentIndex(first, QItemSelectionModel::NoUpdate);
    list_->selectionModel()->select({first, last},
                                    QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

Rect TableControl::cellRect(std::optional<std::size_t> row, std::size_t column) const {
    // Cells and headings lie in different viewports, so the corner is mapped from the right one
    // into the control's own widget.
    const QWidget* const area = row ? list_->viewport() : list_->horizontalHeader()->viewport();
    const int top = row ? list_->rowViewportPosition(static_cast<int>(*row)) : 0;
    const QPoint corner =
        area->mapTo(widget(), QPoint(list_->columnViewportPosition(static_cast<int>(column)), top));
    return Rect::at(corner.x(), corner.y(), list_->columnWidth(static_cast<int>(column)),
                    row ? list_->rowHeight(static_cast<int>(*row)) : area->height());
}

}  // namespace tamrel::tablewnd
