#pragma once

#include <QColor>
#include <QObject>
#include <QQmlProperty>
#include <QQuickItem>
#include <QSet>

#include <cmath>
#include <vector>

// Whether a view is still moving towards a resting state.
namespace Motion {

// QML's Animation.Infinite.
inline constexpr int kEndless = -1;

// Image.Loading and Loader.Loading.
inline constexpr int kLoading = 2;

// Whether `object` itself plays something that ends: a running animation
// that is not endless (a group answers for the animations inside it), or a
// running Timer that fires once (how a delayed entrance waits), or a running
// SpringMotion. A view's
// Transition is left out: its `running` can stay true after its rows have
// arrived; scenes that shoot one wait on the rows themselves. Endless animations and repeating timers never end, so
// they are not counted. A Behavior tells no one it runs: it plays while the
// property it animates has not reached the value last set. An image or a
// Loader still loading counts too: what it shows is on its way.
inline bool playsOnce(const QObject &object)
{
    if (object.inherits("QQuickAbstractAnimation"))
        return object.property("running").toBool() && object.property("loops").toInt() != kEndless;
    // The kit's spring that ends once its motion cannot be seen.
    if (object.inherits("SpringMotion"))
        return object.property("running").toBool();
    if (object.inherits("QQuickBehavior")) {
        const QVariant target = object.property("targetValue");
        const auto property = object.property("targetProperty").value<QQmlProperty>();
        if (!target.isValid() || !property.isValid())
            return false;
        const QVariant now = property.read();
        bool numbers = false, alsoNumbers = false;
        const double a = now.toDouble(&numbers), b = target.toDouble(&alsoNumbers);
        if (numbers && alsoNumbers)
            return std::abs(a - b) > 1e-6;
        // Colours compare by what is drawn: RGB, HSV and HSL forms of one colour are equal.
        if (target.metaType() == QMetaType::fromType<QColor>())
            return now.value<QColor>().rgba() != target.value<QColor>().rgba();
        return now != target;
    }
    if (object.inherits("QQuickImageBase") || object.inherits("QQuickLoader"))
        return object.property("status").toInt() == kLoading;
    if (object.inherits("QQmlTimer"))
        return object.property("running").toBool() && !object.property("repeat").toBool();
    return false;
}

// The first object under `root` (itself included) that plays something that
// ends, or null when none does (or `root` is null). Items hang off their
// visual parent, not always their QObject parent (delegates), so both trees
// are walked, each object once. Main thread only; changes nothing.
inline const QObject *firstPlaying(const QObject *root)
{
    QSet<const QObject *> seen;
    std::vector<const QObject *> pending{root};
    while (!pending.empty()) {
        const QObject *next = pending.back();
        pending.pop_back();
        if (!next || seen.contains(next))
            continue;
        seen.insert(next);
        if (playsOnce(*next))
            return next;
        for (const QObject *child : next->children())
            pending.push_back(child);
        if (const auto *item = qobject_cast<const QQuickItem *>(next)) {
            for (const QQuickItem *child : item->childItems())
                pending.push_back(child);
        }
    }
    return nullptr;
}

// Whether anything under `root` plays something that ends (firstPlaying).
inline bool playing(const QObject *root)
{
    return firstPlaying(root) != nullptr;
}

// "SpringAnimation in AppTile_QMLTYPE_12 \"appTile3\"": what `object` is and
// where it sits, for a message about a view that will not come to rest.
inline QString describe(const QObject *object)
{
    if (!object)
        return QStringLiteral("nothing");
    QString text = QString::fromLatin1(object->metaObject()->className());
    if (object->inherits("QQuickBehavior")) {
        const auto property = object->property("targetProperty").value<QQmlProperty>();
        text += QStringLiteral(" on %1 (%2, bound for %3)")
                    .arg(property.name(), property.read().toString(), object->property("targetValue").toString());
    }
    if (!object->objectName().isEmpty())
        text += QStringLiteral(" \"%1\"").arg(object->objectName());
    for (const QObject *up = object->parent(); up; up = up->parent()) {
        if (!up->objectName().isEmpty()) {
            text += QStringLiteral(" in %1 \"%2\"").arg(QString::fromLatin1(up->metaObject()->className()), up->objectName());
            break;
        }
    }
    return text;
}

} // namespace Motion
