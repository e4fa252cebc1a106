#include "Platform/PrivilegedRemoval.h"

#include "Platform/StrictUtf8.h"

#include <QCoreApplication>
#include <QProcess>

namespace PrivilegedRemoval {

ToolRun runTool(const QString &program, const QStringList &arguments)
{
    ToolRun run;
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setProgram(program);
    process.setArguments(arguments);
    process.start(QIODevice::ReadOnly);
    if (!process.waitForStarted(-1)) {
        run.launchError = process.errorString();
        return run;
    }
    run.started = true;
    process.closeWriteChannel();
    // Drain as it comes; the wait has no end but the tool's own.
    while (process.state() != QProcess::NotRunning) {
        process.waitForReadyRead(-1);
        run.output += process.readAll();
    }
    run.output += process.readAll();
    run.exitStatus = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return run;
}

QString pkexecPath()
{
    return QStringLiteral("/usr/bin/pkexec");
}

QString defaultHelperPath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/tidewisp-remove-helper");
}

QStringList helperArguments(const QString &helper, const QMap<QString, QString> &variables, const QString &path)
{
    QStringList arguments{helper};
    for (const char *name : {"XDG_CACHE_HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"}) {
        const auto it = variables.constFind(QLatin1String(name));
        if (it != variables.cend())
            arguments << QStringLiteral("--xdg") << QLatin1String(name) + QLatin1Char('=') + it.value();
    }
    arguments << QStringLiteral("--") << path;
    return arguments;
}

QString failureDescription(const QByteArray &output)
{
    const std::optional<QString> text = decodeStrictUtf8(output);
    return QStringLiteral("Failed to delete: ") + (text ? *text : QStringLiteral("Unknown error"));
}

} // namespace PrivilegedRemoval
