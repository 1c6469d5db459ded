#include "tablewnd/table_window.h"

#include "table_control.h"

namespace tamrel {
namespace {

using tablewnd::TableControl;

TableControl* tableOf(HWND window) {
    return controlOf<TableControl>(window);
}

}  // namespace

HWND Gui_TableWndCreate(HWND parent, int id, const std::vector<TableButton>& buttons) {
    if (!IsClassRegistered(kTableWindowClass)) RegisterControlClass<TableControl>(kTableWindowClass);
    const HWND window = CreateWindow({.className = kTableWindowClass,
                                      .style = WS_CHILD | WS_VISIBLE | WS_TABSTOP,
                                      .exStyle = WS_EX_FILLPARENT,
                                      .parent = parent,
                                      .id = id});
    if (TableControl* const table = tableOf(window))
        for (const TableButton& button : buttons) table->addButton(button);
    return window;
}

Status Gui_TableWndFill(HWND window, ViewDescription description) {
    TableControl* const table = tableOf(window);
    if (!table) return {Error::kInvalidHandle, "The table window could not be made."};
    TAMREL_ASSIGN(std::unique_ptr<TSCAL> view, TSCAL::open(std::move(description)));
    table->show(std::move(view));
    return {};
}

TSCAL* TableWindow::view() const {
    const TableControl* const table = tableOf(window_);
    return table ? table->view() : nullptr;
}

std::size_t TableWindow::rowCount() const {
    return view() ? view()->rowCount() : 0;
}

bool TableWindow::isReading() const {
    return view() && view()->isReading();
}

void TableWindow::finishReading() const {
    if (TableControl* const table = tableOf(window_)) table->finishReading();
}

void TableWindow::reload() const {
    if (TableControl* const table = tableOf(window_)) table->reload();
}

RowRange TableWindow::selection() const {
    const TableControl* const table = tableOf(window_);
    return table ? table->selection() : RowRange{};
}

std::optional<std::size_t> TableWindow::currentRow() const {
    const TableControl* const table = tableOf(window_);
    return table ? table->currentRow() : std::nullopt;
}

void TableWindow::select(RowRange rows) const {
    if (TableControl* const table = tableOf(window_)) table->select(rows);
}

std::optional<RecordAddress> TableWindow::currentRecord() const {
    const std::optional<std::size_t> row = currentRow();
    return row ? TScal_GetRowRecord(view(), *row) : std::nullopt;
}

std::vector<RecordAddress> TableWindow::selectedRecords() const {
    const RowRange rows = selection();
    std::vector<RecordAddress> records;
    for (std::size_t row = rows.first; row < rows.first + rows.count; ++row)
        if (const std::optional<RecordAddress> record = TScal_GetRowRecord(view(), row))
            records.push_back(*record);
    return records;
}

void TableWindow::chooseFields() const {
    if (TableControl* const table = tableOf(window_)) table->chooseFields();
}

void TableWindow::enableButton(int id, bool enable) const {
    EnableWindow(GetDlgItem(window_, id), enable);
}

Rect TableWindow::cellRect(std::optional<std::size_t> row, std::size_t column) const {
    const TableControl* const table = tableOf(window_);
    return table ? table->cellRect(row, column) : Rect{};
}

}  // namespace tamrel
