/*
 * Runs arbitrary bytes through both readers, as a metafile and as a device-independent bitmap, and
 * draws the results on one small canvas; the seeds give one well-formed start for each.
 */
#include "drawing/testing/metafile_builder.h"
#include "testing/fuzz.h"
#include "window/drawing.h"

namespace tamrel {

std::vector<Bytes> fuzzSeeds() {
    return {window::sampler().bytes(),
            window::makeDib({3, 1}, 4, 2, {0, 0xFFFFFF}, {3, 0x10, 0, 2, 1, 0, 0, 1})};
}

void fuzzOne(ByteView input) {
    constexpr Rect kArea{4, 4, 100, 60};
    const Bitmap target(Size{104, 64});
    Canvas canvas(target);
    const Metafile metafile = Metafile::fromBytes(input);
    canvas.play(kArea, metafile);
    (void)metafile.withBlocksAtOrigin().lastBlockSize();
    canvas.draw(kArea, Bitmap::fromDib(input));
}

}  // namespace tamrel
