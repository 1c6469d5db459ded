#pragma once

#include <QTimer>
#include <optional>

#include "tablewnd/table_window.h"
#include "view_model.h"
#include "window/qt_bridge.h"

class QLabel;
class QTableView;

namespace tamrel::tablewnd {

class ButtonRows;

/// The widgets behind a table window. TableWindow describes what the calls do.
class TableControl : public Control {
public:
    QWidget* createWidget(QWidget* parent, const WindowSpec& spec) override;
    std::optional<LRESULT> onMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool isChange(int code) const override { return code == kTableSelectionChanged; }
    bool isDoubleClick(int code) const override { return code == kTableRowOpened; }

    void addButton(const TableButton& button);
    void show(std::unique_ptr<TSCAL> view);
    TSCAL* view() const { return model_.view(); }

    void reload();
    void finishReading();
    void chooseFields();

    RowRange selection() const;
    std::optional<std::size_t> currentRow() const;
    void select(RowRange rows);
    Rect cellRect(std::optional<std::size_t> row, std::size_t column) const;

private:
    /// Where the selection is to go once the rows are there again.
    struct Bookmark {
        std::optional<RecordAddress> record;
        std::size_t row = 0;
        int topRow = 0;
    };

    void createList();
    void startReading(const std::function<void()>& restart);
    void read(const std::function<Status()>& step);
    void restoreBookmark();
    void sortBy(int column);
    void showSortOrder();
    void fitColumns();
    void showCount();
    void report(const Status& status) const;

    ViewModel model_;
    QTimer idle_;
    QTableView* list_ = nullptr;
    ButtonRows* buttons_ = nullptr;
    QLabel* count_ = nullptr;
    std::optional<Bookmark> bookmark_;
    bool needsFitting_ = true;
};

}  // namespace tamrel::tablewnd
