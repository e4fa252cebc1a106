/*
 * Checks that memory records can be handed to QML as gadget values once prepareEngine has set up
 * the engine. An inline component reads the records' derived properties, a nested list of
 * processes, and the pressure enum by name.
 */
#include "Models/MemoryModels.h"
#include "Utilities/EngineSetup.h"

#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlEngine>

// The views read the memory records as gadget values and the pressure level by
// name.
TEST(MemoryModels, ReadableFromQml)
{
    QQmlEngine engine;
    Tidewisp::prepareEngine(engine);

    MemoryInfo info;
    // With 1000 total and 250 free, the test expects 250 available and a used fraction of (1000 -
    // 250) / 1000 = 0.75.
    info.totalBytes = 1000;
    info.freeBytes = 250;
    info.pressureLevel = MemoryPressureLevel::Critical;

    AppMemoryInfo app;
    app.name = QStringLiteral("Safari");
    RawProcessInfo p;
    p.pid = 42;
    // Markup in a name must come back as the same plain text.
    p.name = QStringLiteral("Safari <b>");
    p.rss = 7'000'000;
    app.processes = {p};

    QQmlComponent component(&engine);
    component.setData(R"(
        import QtQml
        import Tidewisp.Engine
        QtObject {
            property var info
            property var app
            readonly property real available: info.availableBytes
            readonly property real fraction: info.usedFraction
            readonly property bool critical: info.pressureLevel === MemoryPressureLevel.Critical
            readonly property int urgent: MemoryPressureLevel.Urgent
            readonly property string firstName: app.processes[0].name
            readonly property real firstRss: app.processes[0].rss
            readonly property int count: app.processes.length
        })", QUrl());
    ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
    std::unique_ptr<QObject> object(component.createWithInitialProperties(
        {{QStringLiteral("info"), QVariant::fromValue(info)}, {QStringLiteral("app"), QVariant::fromValue(app)}}));
    ASSERT_TRUE(object);
    EXPECT_EQ(object->property("available").toDouble(), 250.0);
    EXPECT_DOUBLE_EQ(object->property("fraction").toDouble(), 0.75);
    EXPECT_TRUE(object->property("critical").toBool());
    // The enum value is read by name from QML and compared as an int.
    EXPECT_EQ(object->property("urgent").toInt(), 4);
    EXPECT_EQ(object->property("firstName").toString(), QStringLiteral("Safari <b>"));
    EXPECT_EQ(object->property("firstRss").toDouble(), 7'000'000.0);
    EXPECT_EQ(object->property("count").toInt(), 1);
}
