#pragma once

// How many threads Qt's raster painter may hand one fill to.
//
// QPainter splits any blend of more than about a hundred spans (a translucent
// fill, an image blit, a gradient taller than a hundred lines) across Qt's
// global thread pool and waits for the pieces. At the sizes this app draws
// (a ring, a card, a row) waking the pool and waiting for it costs several
// times the drawing itself: a 184 x 184 blit is 4 microseconds on the calling
// thread against 130 of processor time split, and a whole-window translucent
// fill still finishes sooner on one thread than on four. One helper thread
// keeps the split (Qt offers no way to turn it off) at a single wake-up a
// fill.
namespace PainterThreads {

// Limits Qt's global thread pool, which only Qt's own painting and image
// conversions use in this app (its work queues have pools of their own), to
// one thread. Main thread, before the first window is shown; idempotent.
// Never touches any other pool.
void limit();

} // namespace PainterThreads
