// The device context that a metafile's records act on.
#pragma once

#include <QBrush>
#include <QPainterPath>
#include <QRegion>
#include <vector>

#include "drawing/metafile_records.h"
#include "window/font.h"

class QPainter;

namespace tamrel::window {

struct MetafilePen {
    Qt::PenStyle style = Qt::SolidLine;
    int width = 0;
    QColor color = Qt::black;
};

// Maps the picture's units into an area of a painter and draws there. No number that it is given can be
// trusted: places and sizes are bounded, and each operation is paid for from a budget before it is done.
class MetafileDevice {
public:
    // What a picture can save and restore.
    struct State {
        Point windowOrigin;
        Size windowExtent;
        Point position;
        MetafilePen pen;
        QBrush brush = Qt::white;
        Font font;
        QColor textColor = Qt::black;
        QColor background = Qt::white;
        bool opaqueBackground = true;
        bool drawsShapes = true;
        unsigned textAlignment = 0;
        Qt::FillRule fillRule = Qt::OddEvenFill;
        QRegion clip;
    };

    MetafileDevice(QPainter& painter, const QRect& area, Size extent);

    State& state() { return state_; }

    // Takes about one unit for each pixel touched; false, now and from then on, when too few are left.
    bool afford(double work);
    bool isExhausted() const { return budget_ < 0; }

    QPointF map(Point point) const;
    QRectF map(const Rect& box) const;

    void resetClip() { state_.clip = area_; }
    void intersectClip(const Rect& box);
    void excludeClip(const Rect& box);

    // These take mapped places.
    void stroke(const QPainterPath& path);
    void fillAndStroke(QPainterPath path);
    void fill(const QRectF& box, const QBrush& brush);

    // `advances`, if not empty, has the distance from each character to the next.
    void drawText(Point at, std::string_view text, const std::vector<int>& advances);
    // `source` is in the bitmap's pixels. Without a bitmap, the block is filled.
    void transfer(const BlockTransfer& block, const Bitmap& bitmap, const QRect& source);

private:
    QPointF scale() const;
    bool affordOutline(const QPainterPath& path, double lineWidth);
    bool affordBox(const QRectF& box, double pixelCost = 1);
    void applyClip();

    QPainter& painter_;
    const QRect area_;
    const QRegion outerClip_;
    QRegion appliedClip_;
    State state_;
    double budget_;
};

}  // namespace tamrel::window
