import QtQuick
import QtQuick.Window

// A system symbol ("gearshape.fill") drawn from the app's symbol map at `size`
// points square in `color`. Unknown names show a dashed question-mark square.
// `weight` (a Font weight) draws outline symbols heavier from Font.DemiBold up
// (heavier still, the platform's heavy, from Font.ExtraBold) and lighter from
// Font.Light down; filled symbols look the same at any weight.
Item {
    id: root

    property string name
    property color color: "white"
    property real size: 16
    property int weight: Font.Normal

    implicitWidth: size
    implicitHeight: size

    Image {
        anchors.fill: parent
        visible: root.name.length > 0 && root.size > 0
        // Qt scales sourceSize by the screen's pixel ratio before asking the
        // provider, so the bitmap is sharp on HiDPI without doing it here too.
        sourceSize.width: Math.ceil(root.size)
        sourceSize.height: Math.ceil(root.size)
        source: visible ? "image://symbol/" + encodeURIComponent(root.name)
                          + "?color=" + encodeURIComponent(root.color.toString())
                          + (root.weight !== Font.Normal ? "&weight=" + root.weight : "") : ""
        fillMode: Image.PreserveAspectFit
        smooth: true
        mipmap: true
        cache: true
        asynchronous: false
    }
}
