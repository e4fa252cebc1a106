#pragma once

// The engine's records and enumerations as QML sees them. They are defined
// below the view models, in libraries that know nothing of QML; these
// declarations make them part of `Tidewisp.Engine` and let the tools check
// every QML use of them.

#include "AppDelegate.h"
#include "AppState.h"
#include "Models/FileCategory.h"
#include "Models/FoundFile.h"
#include "Models/DiskAnalyzerState.h"
#include "Models/DiskItem.h"
#include "Models/DiskVolume.h"
#include "Models/MemoryModels.h"
#include "Models/Models.h"
#include "Models/AppFileItem.h"
#include "Models/AppProcessInfo.h"
#include "Models/CleanableFile.h"
#include "Models/CleanableItem.h"
#include "Models/InstalledApp.h"
#include "Models/UsageData.h"
#include "Platform/UpdateCheck.h"
#include "Services/Updates/AppVersion.h"
#include "Services/DataUsage/NetworkUsageStore.h"
#include "Services/Updates/UpdateManager.h"

#include <QQmlEngine>
#include <QtQml/qqmlregistration.h>

// Models.Safe, Models.SystemCache, Models.Launcher ...: the enumerations of
// the records' namespace, on a type of their own.
class ModelsEnums : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Models)
    QML_UNCREATABLE("Models holds enumerations only")
    QML_EXTENDED_NAMESPACE(Models)
};

// MemoryPressureLevel.Normal ... MemoryPressureLevel.Urgent.
class MemoryPressureLevelEnums : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(MemoryPressureLevel)
    QML_UNCREATABLE("MemoryPressureLevel is an enumeration")
    QML_EXTENDED_NAMESPACE(MemoryModels)
};

// FileCategory.All ... FileCategory.Other: the kinds Large Files sorts into.
class FileCategoryEnums : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(FileCategory)
    QML_UNCREATABLE("FileCategory is an enumeration")
    QML_EXTENDED_NAMESPACE(LargeFiles)
};

// DiskAnalyzerStates.SelectTarget ... DiskAnalyzerStates.Results: the Disk
// Analyzer page's screens.
class DiskAnalyzerStatesEnums : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(DiskAnalyzerStates)
    QML_UNCREATABLE("DiskAnalyzerStates is an enumeration")
    QML_EXTENDED_NAMESPACE(DiskAnalyzerStates)
};

// Records that reach QML as values inside view models' properties.
struct CleanableFileForeign { Q_GADGET QML_FOREIGN(CleanableFile) QML_ANONYMOUS };
struct CleanableItemForeign { Q_GADGET QML_FOREIGN(CleanableItem) QML_ANONYMOUS };
struct AppProcessInfoForeign { Q_GADGET QML_FOREIGN(AppProcessInfo) QML_VALUE_TYPE(appProcessInfo) };
struct InstalledAppForeign { Q_GADGET QML_FOREIGN(InstalledApp) QML_ANONYMOUS };
struct AppFileItemForeign { Q_GADGET QML_FOREIGN(AppFileItem) QML_ANONYMOUS };
struct MemoryInfoForeign { Q_GADGET QML_FOREIGN(MemoryInfo) QML_ANONYMOUS };
struct RawProcessInfoForeign { Q_GADGET QML_FOREIGN(RawProcessInfo) QML_ANONYMOUS };
struct AppMemoryInfoForeign { Q_GADGET QML_FOREIGN(AppMemoryInfo) QML_ANONYMOUS };
struct UsageDataForeign { Q_GADGET QML_FOREIGN(UsageData) QML_ANONYMOUS };
struct DailyUsageForeign { Q_GADGET QML_FOREIGN(DailyUsage) QML_ANONYMOUS };
struct MonthlyUsageForeign { Q_GADGET QML_FOREIGN(MonthlyUsage) QML_ANONYMOUS };
struct FoundFileForeign { Q_GADGET QML_FOREIGN(FoundFile) QML_ANONYMOUS };
struct DiskItemForeign { Q_GADGET QML_FOREIGN(DiskItem) QML_ANONYMOUS };
struct DiskVolumeForeign { Q_GADGET QML_FOREIGN(DiskVolume) QML_ANONYMOUS };

// The usage store belongs to AppState (AppState.usageStore).
struct NetworkUsageStoreForeign
{
    Q_GADGET
    QML_FOREIGN(NetworkUsageStore)
    QML_UNCREATABLE("The usage store belongs to AppState")
    QML_NAMED_ELEMENT(NetworkUsageStore)
};

// Reached through UpdateManager.updater.
struct UpdateCheckForeign
{
    Q_GADGET
    QML_FOREIGN(UpdateCheck)
    QML_UNCREATABLE("UpdateCheck is reached through UpdateManager.updater")
    QML_NAMED_ELEMENT(UpdateCheck)
};

// The program's one update manager.
struct UpdateManagerForeign
{
    Q_GADGET
    QML_FOREIGN(UpdateManager)
    QML_SINGLETON
    QML_NAMED_ELEMENT(UpdateManager)

public:
    static UpdateManager *create(QQmlEngine *, QJSEngine *)
    {
        UpdateManager *manager = &UpdateManager::shared();
        QQmlEngine::setObjectOwnership(manager, QQmlEngine::CppOwnership);
        return manager;
    }
};

// The version texts.
struct AppVersionForeign
{
    Q_GADGET
    QML_FOREIGN(AppVersion)
    QML_SINGLETON
    QML_NAMED_ELEMENT(AppVersion)
};

// The process's shared state: the owner's instance (AppState::exposeTo), else
// an inert one. Declared here, not in the class, so QML always goes through
// the factory (a default-constructible class would be built afresh).
struct AppStateForeign
{
    Q_GADGET
    QML_FOREIGN(AppState)
    QML_NAMED_ELEMENT(AppState)
    QML_SINGLETON

public:
    static AppState *create(QQmlEngine *engine, QJSEngine *js) { return AppState::create(engine, js); }
};

// The program's delegate (login item, hide / show, terminate), or a fresh one.
struct AppDelegateForeign
{
    Q_GADGET
    QML_FOREIGN(AppDelegate)
    QML_NAMED_ELEMENT(AppDelegate)
    QML_SINGLETON

public:
    static AppDelegate *create(QQmlEngine *engine, QJSEngine *js) { return AppDelegate::create(engine, js); }
};
