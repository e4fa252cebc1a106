/*
 * Prepares a QML engine: font substitutes, the painter thread limit and the qrc import path, then
 * three image providers, each added only when the engine has none under that id, so a second call
 * on one engine keeps the first providers.
 */
#include "Utilities/EngineSetup.h"

#include "Platform/Desktop/AppIconProvider.h"
#include "Platform/Desktop/BundleIconProvider.h"
#include "Platform/Desktop/Symbols.h"
#include "Utilities/FontFallbacks.h"
#include "Utilities/PainterThreads.h"

#include <QQmlEngine>

namespace Tidewisp {

void prepareEngine(QQmlEngine &engine)
{
    FontFallbacks::install();
    PainterThreads::limit();
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    if (!engine.imageProvider(QStringLiteral("symbol")))
        engine.addImageProvider(QStringLiteral("symbol"), new SymbolImageProvider); // the engine owns it
    if (!engine.imageProvider(QLatin1String(BundleIconProvider::providerId)))
        engine.addImageProvider(QLatin1String(BundleIconProvider::providerId), new BundleIconProvider);
    if (!engine.imageProvider(QLatin1String(AppIconProvider::providerId)))
        engine.addImageProvider(QLatin1String(AppIconProvider::providerId), new AppIconProvider);
}

} // namespace Tidewisp
