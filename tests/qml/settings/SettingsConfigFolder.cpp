// The Settings tests write their defaults into a folder of their own, set
// before any QML reads them.
#include "QmlTestHooks.h"
#include "SettingsTestBench.h"

#include <QFile>

namespace {

const bool installed = QmlTestHooks::addApplicationHook(
    [] { qputenv("XDG_CONFIG_HOME", QFile::encodeName(SettingsBench::configFolder().path())); });

} // namespace
