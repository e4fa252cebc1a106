import QtQuick
import QtTest

Item {
    id: root
    width: 1360
    height: 880

    TestCase {
        name: "Gallery"
        when: windowShown

        // The gallery builds every piece in every state, mirrored too.
        function test_buildsLeftToRightAndRightToLeft_data() {
            return [ { tag: "ltr", mirrored: false, language: "en" }, { tag: "rtl", mirrored: true, language: "ar" } ]
        }
        function test_buildsLeftToRightAndRightToLeft(data) {
            const component = Qt.createComponent("Gallery.qml")
            compare(component.status, Component.Ready, component.errorString())
            const gallery = createTemporaryObject(component, root, { mirrored: data.mirrored, language: data.language })
            verify(gallery)
            waitForRendering(gallery)
            gallery.listVisible = false
            gallery.figureStep = 1
            waitForRendering(gallery)
        }
    }
}
