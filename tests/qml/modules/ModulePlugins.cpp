#include <QtQml/qqmlextensionplugin.h>

// The two small page modules this area builds, both with a FileRow.qml.
Q_IMPORT_QML_PLUGIN(Tidewisp_Test_FirstPagePlugin)
Q_IMPORT_QML_PLUGIN(Tidewisp_Test_SecondPagePlugin)
