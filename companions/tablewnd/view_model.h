#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <array>
#include <functional>
#include <memory>

#include "tefscal/view.h"

namespace tamrel::tablewnd {

/// Shows a view of the scale layer to Qt.
class ViewModel : public QAbstractTableModel {
public:
    TSCAL* view() const { return view_.get(); }
    void setView(std::unique_ptr<TSCAL> view);

    /// Runs a change to the view's columns or rows.
    void reset(const std::function<void()>& change);
    /// Tells Qt of the rows that the view has read since.
    void showNewRows();

    int rowCount(const QModelIndex& = {}) const override { return shownRows_; }
    int columnCount(const QModelIndex& = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QVariant alignment(int column) const;

    std::unique_ptr<TSCAL> view_;
    int shownRows_ = 0;
    std::array<QColor, 5> colors_;  ///< By colour index; an invalid one leaves the text as it is.
};

}  // namespace tamrel::tablewnd
