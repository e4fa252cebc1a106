#include "Utilities/EngineSetup.h"
#include "Utilities/HeapTrim.h"

#include "TestSupport.h"

#include <QCoreApplication>
#include <QJSValue>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>

#include <gtest/gtest.h>

#include <memory>

namespace {

QObject *trimSeenBy(QQmlEngine &engine)
{
    QQmlComponent component(&engine);
    component.setData("import QtQml\nimport Tidewisp.Kit\nQtObject { property QtObject trim: HeapTrim }", QUrl());
    std::unique_ptr<QObject> object(component.create());
    return object ? object->property("trim").value<QObject *>() : nullptr;
}

// Every engine's QML reaches the process's one trim, and a trim then collects
// the garbage of each engine that reached it. A singleton made afresh for an
// engine would know no engine, and its trims would collect nothing.
TEST(HeapTrim, EveryEngineReachesTheOneTrimWhichCollectsItsGarbage)
{
    QQmlEngine engine;
    Tidewisp::prepareEngine(engine);
    QQmlEngine other;
    Tidewisp::prepareEngine(other);
    HeapTrim *trim = HeapTrim::create(nullptr, nullptr);
    EXPECT_EQ(trimSeenBy(engine), trim);
    EXPECT_EQ(trimSeenBy(other), trim);

    // An object only the JavaScript heap held, now unreachable.
    QPointer<QObject> garbage = new QObject;
    { const QJSValue wrapped = engine.newQObject(garbage); }
    const int before = trim->trims();
    trim->afterTeardown();
    EXPECT_TRUE(TestSupport::waitUntil([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return trim->trims() > before && garbage.isNull();
    }));
}

} // namespace
