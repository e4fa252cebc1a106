#pragma once

class QQmlEngine;

namespace Tidewisp {

// Makes `engine` ready for the program's QML: the modules' import path, the
// "image://symbol/...", "image://bundleicon/..." and "image://appicon/..." providers (owned by the
// engine; each added once), the fonts' fallbacks and the painter's one fill
// thread (PainterThreads). Call on the main thread before the engine loads anything;
// it never loads QML itself.
void prepareEngine(QQmlEngine &engine);

} // namespace Tidewisp
