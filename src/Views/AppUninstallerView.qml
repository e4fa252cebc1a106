import QtQuick

PagePlaceholder {
    objectName: "AppUninstallerView"
    title: "Apps"
}
