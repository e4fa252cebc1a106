import QtQuick

// One particle of a SmartCleanParticleModel, drawn as a filled circle at its
// offset from the centre of the parent, moving and fading with the curves the
// emitters set on the record.
//     Item { Repeater { model: viewModel.particles; delegate: SmartCleanParticleDot {} } }
Rectangle {
    id: dot

    // The CleanParticle record (the model's roles).
    required property var model

    x: (parent ? parent.width : 0) / 2 - width / 2
    y: (parent ? parent.height : 0) / 2 - height / 2
    width: model.size
    height: model.size
    radius: width / 2
    color: model.color
    opacity: model.opacity

    Behavior on opacity { ParticleCurve { seconds: dot.model.fadeSeconds; delay: dot.model.fadeDelay } }

    transform: Translate {
        x: dot.model.x
        y: dot.model.y
        Behavior on x { ParticleCurve { seconds: dot.model.moveSeconds; delay: dot.model.moveDelay } }
        Behavior on y { ParticleCurve { seconds: dot.model.moveSeconds; delay: dot.model.moveDelay } }
    }

    // Ease-out of `seconds`, starting `delay` seconds after the change.
    component ParticleCurve: SequentialAnimation {
        id: curve
        property real seconds: 0
        property real delay: 0
        PauseAnimation { duration: Math.round(curve.delay * 1000) }
        NumberAnimation {
            duration: Math.round(curve.seconds * 1000)
            easing.type: Easing.BezierSpline
            easing.bezierCurve: [0, 0, 0.58, 1, 1, 1]
        }
    }
}
