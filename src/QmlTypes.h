#pragma once

class QQmlEngine;

namespace Tidewisp {
// Registers every C++ type the views use under the import "Tidewisp.Engine".
// Idempotent; call before loading any QML (the app, the QML tests and the
// screenshot tool all do).
void registerQmlTypes();

// Installs what an engine needs to draw the views (the symbol image provider,
// import paths). Call once per engine.
void prepareEngine(QQmlEngine &engine);
}
