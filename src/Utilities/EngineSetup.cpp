#include "Utilities/EngineSetup.h"

#include "Platform/Desktop/Symbols.h"
#include "Utilities/FontFallbacks.h"

#include <QQmlEngine>

namespace Tidewisp {

void prepareEngine(QQmlEngine &engine)
{
    FontFallbacks::install();
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    if (!engine.imageProvider(QStringLiteral("symbol")))
        engine.addImageProvider(QStringLiteral("symbol"), new SymbolImageProvider); // the engine owns it
}

} // namespace Tidewisp
