import QtQuick

// The second page's row, same file name as the first page's.
Item {
    readonly property string page: "second"
}
