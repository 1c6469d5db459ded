#include "view_model.h"

#include "base/format.h"
#include "base/ini_file.h"
#include "base/site.h"
#include "window/qt_bridge.h"

namespace tamrel::tablewnd {
namespace {

/// The settings keep a colour as one decimal number, with red in its lowest byte.
QColor colorSetting(const IniFile& settings, int number) {
    const std::int32_t value = settings.getInt("Console", formatText("Color%d", number), -1);
    return value < 0 ? QColor() : QColor(value & 0xFF, value >> 8 & 0xFF, value >> 16 & 0xFF);
}

}  // namespace

void ViewModel::setView(std::unique_ptr<TSCAL> view) {
    const IniFile settings = IniFile::load(Site::consoleSettingsPath()).valueOr({});
    for (std::size_t index = 1; index < colors_.size(); ++index)
        colors_[index] = colorSetting(settings, index - 1);
    reset([&] { view_ = std::move(view); });
}

void ViewModel::reset(const std::function<void()>& change) {
    beginResetModel();
    shownRows_ = 0;
    change();
    shownRows_ = view_ ? static_cast<int>(view_->rowCount()) : 0;
    endResetModel();
}

void ViewModel::showNewRows() {
    const int rows = static_cast<int>(view_->rowCount());
    if (rows <= shownRows_) return;
    beginInsertRows({}, shownRows_, rows - 1);
    shownRows_ = rows;
    endInsertRows();
}

int ViewModel::columnCount(const QModelIndex&) const {
    return view_ ? static_cast<int>(view_->columns().size()) : 0;
}

QVariant ViewModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= shownRows_) return {};
    switch (role) {
    case Qt::DisplayRole: return toQString(view_->row(index.row()).cells[index.column()]);
    case Qt::TextAlignmentRole: return alignment(index.column());
    case Qt::ForegroundRole: {
        const QColor& color = colors_.at(view_->row(index.row()).colorIndex);
        return color.isValid() ? color : QVariant();
    }
    default: return {};
    }
}

QVariant ViewModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section >= columnCount()) return {};
    if (role == Qt::DisplayRole) return toQString(view_->column(section).label);
    return role == Qt::TextAlignmentRole ? alignment(section) : QVariant();
}

QVariant ViewModel::alignment(int column) const {
    return int((view_->column(column).isNumber() ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
}

}  // namespace tamrel::tablewnd
