import QtQuick

// A row of a first page; the second page has a FileRow of its own.
Item {
    readonly property string page: "first"
}
