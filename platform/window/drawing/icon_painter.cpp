/*
 * Turns the path strings of the icon artwork into Qt painter paths and paints them at whatever
 * size is asked for. toQIcon wraps an icon number in an engine that draws a fresh pixmap on
 * request, adding a halo when selected and fading when disabled. Both the engine and direct
 * callers go through paintIcon, which parses the shapes anew each time.
 */
#include "drawing/icon_painter.h"

#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <cassert>
#include <charconv>

#include "drawing/icon_art.h"
#include "src/surface.h"
#include "window/qt_drawing.h"

namespace tamrel {
namespace window {
namespace {

// Takes the numbers that follow a command off the front of `text`.
std::vector<double> takeNumbers(std::string_view& text) {
    std::vector<double> numbers;
    for (;;) {
        // std::from_chars doesn't skip spaces itself. The bound covers a text with none but spaces
        // left, where the search returns npos.
        text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
        double number = 0;
        // The fixed format allows no exponent, so an E after a number is left alone as the command
        // for an ellipse.
        const auto [end, error] = std::from_chars(text.begin(), text.end(), number, std::chars_format::fixed);
        // A letter or the end of the text stops the list, with `text` standing at the next
        // command.
        if (error != std::errc{}) return numbers;
        numbers.push_back(number);
        text = {end, text.end()};
    }
}

// Rectangles and ellipses are paths of their own, so that overlapping ones never leave a hole.
std::vector<QPainterPath> parsePath(std::string_view text) {
    // The first path collects what the pen commands draw; it stays empty, and paints nothing, if
    // there are only rectangles and ellipses.
    std::vector<QPainterPath> figures(1);
    while (!text.empty()) {
        const char command = text.front();
        text.remove_prefix(1);
        // Too few numbers make at() throw, and extra ones are ignored: unlike SVG, each further
        // point needs its own command letter.
        const std::vector<double> n = takeNumbers(text);
        // Fetched again for each command, since emplace_back may move the paths and leave an older
        // reference dangling.
        QPainterPath& path = figures.front();
        switch (command) {
        case 'M': path.moveTo(n.at(0), n.at(1)); break;
        case 'L': path.lineTo(n.at(0), n.at(1)); break;
        case 'H': path.lineTo(n.at(0), path.currentPosition().y()); break;
        case 'V': path.lineTo(path.currentPosition().x(), n.at(0)); break;
        case 'Q': path.quadTo(n.at(0), n.at(1), n.at(2), n.at(3)); break;
        case 'C': path.cubicTo(n.at(0), n.at(1), n.at(2), n.at(3), n.at(4), n.at(5)); break;
        case 'Z': path.closeSubpath(); break;
        case 'R':
            figures.emplace_back().addRoundedRect(n.at(0), n.at(1), n.at(2), n.at(3), n.at(4), n.at(4));
            break;
        case 'E': figures.emplace_back().addEllipse({n.at(0), n.at(1)}, n.at(2), n.at(3)); break;
        default: assert(false && "unknown command in an icon's path");
        }
    }
    return figures;
}

class VectorIconEngine final : public QIconEngine {
public:
    explicit VectorIconEngine(Icon icon) : icon_(icon) {}

    QIconEngine* clone() const override { return new VectorIconEngine(icon_); }

    void paint(QPainter* painter, const QRect& area, QIcon::Mode mode, QIcon::State state) override {
        // Drawn in device pixels to stay sharp: an area of 16 by 16 at a ratio of 2 gets a pixmap
        // of 32 by 32.
        painter->drawPixmap(area, pixmap(area.size() * painter->device()->devicePixelRatio(), mode, state));
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State /*state*/) override {
        if (size.isEmpty()) return {};
        QPixmap result(size);
        result.fill(Qt::transparent);
        QPainter painter(&result);
        // The halo has to come before the icon, because it turns everything painted so far white.
        if (mode == QIcon::Selected) paintHalo(painter, result.rect());
        paintIcon(painter, result.rect(), icon_);
        if (mode == QIcon::Disabled) {
            // Keeps the colours and scales their opacity to 90 / 255, about 35 percent; empty
            // pixels stay empty.
            painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
            painter.fillRect(result.rect(), QColor(0, 0, 0, kDisabledOpacity));
        }
        return result;
    }

    // A window manager is given these.
    QList<QSize> availableSizes(QIcon::Mode /*mode*/, QIcon::State /*state*/) override {
        return {{16, 16}, {32, 32}, {64, 64}, {128, 128}};
    }

private:
    static constexpr int kDisabledOpacity = 90;

    // A white outline keeps an icon visible on a selection of its own colour.
    void paintHalo(QPainter& painter, const QRect& area) const {
        const int width = std::max(area.height() / kSmallIconSize, 1);
        // Four shifted copies form the outline. SourceIn then whitens only painted pixels, and the
        // usual mode must be restored, or the icon itself would be confined to the halo.
        for (const QPoint shift : {QPoint(-1, 0), QPoint(1, 0), QPoint(0, -1), QPoint(0, 1)})
            paintIcon(painter, area.translated(shift * width), icon_);
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(area, Qt::white);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }

    Icon icon_;
};

}  // namespace

void paintIcon(QPainter& painter, const QRect& area, Icon icon) {
    const int side = std::min(area.width(), area.height());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Centres the largest square that fits: an area of 20 by 16 gives a side of 16, moved 2 to the
    // right.
    painter.translate(area.topLeft() + QPoint((area.width() - side) / 2, (area.height() - side) / 2));
    // From here on one unit is side / 16 pixels, line widths included, so a line of width 1 is 2
    // pixels wide at a side of 32.
    painter.scale(qreal(side) / kIconGrid, qreal(side) / kIconGrid);
    for (const IconShape& shape : shapesOf(icon)) {
        const QColor color = QColor::fromRgb(shape.color);
        for (const QPainterPath& figure : parsePath(shape.path)) {
            if (shape.lineWidth == 0)
                painter.fillPath(figure, color);
            else
                painter.strokePath(figure,
                                   QPen(color, shape.lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        }
    }
    painter.restore();
}

}  // namespace window

QIcon toQIcon(Icon icon) {
    if (icon == Icon::None || icon >= Icon::Count) return {};
    window::ensureApplication();
    // The QIcon takes ownership of the engine.
    return QIcon(new window::VectorIconEngine(icon));
}

}  // namespace tamrel
