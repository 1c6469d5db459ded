// Plays a metafile.
#pragma once

#include "window/metafile.h"

class QPainter;
class QRect;

namespace tamrel::window {

// As Canvas::play. Leaves the painter changed.
void playMetafile(QPainter& painter, const QRect& area, const Metafile& metafile, Size extent);

}  // namespace tamrel::window
