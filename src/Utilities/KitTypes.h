#pragma once

// Desktop pieces QML reads through the kit. They live in the desktop layer,
// which knows nothing of QML; these declarations make them part of
// `Tidewisp.Kit`.

#include "Platform/Desktop/AppIconLookup.h"

#include <QtQml/qqmlregistration.h>

// The app icon's and the tray image's files (`AppIconLookup.appIconUrl()`).
struct AppIconLookupForeign
{
    Q_GADGET
    QML_FOREIGN(AppIconLookup)
    QML_NAMED_ELEMENT(AppIconLookup)
    QML_SINGLETON
};
