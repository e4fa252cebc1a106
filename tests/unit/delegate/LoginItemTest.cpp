#include "DelegateFixture.h"

#include "Platform/Log.h"
#include "Platform/LoginItem.h"

#include <QFile>
#include <QFileInfo>

namespace {

// A reader that follows the Desktop Entry rules the way a session does:
// undo the string escapes, split the quoted arguments, then the field codes.
QStringList readExec(const QString &filePath)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString value;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).chopped(1);
        if (line.startsWith(QLatin1String("Exec=")))
            value = line.mid(5);
    }
    QString unescaped;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] == u'\\' && i + 1 < value.size()) {
            const QChar c = value[++i];
            unescaped += c == u's' ? QChar(u' ') : c == u'n' ? QChar(u'\n') : c == u't' ? QChar(u'\t') : c == u'r' ? QChar(u'\r') : c;
        } else {
            unescaped += value[i];
        }
    }
    QStringList args;
    QString current;
    bool quoted = false, any = false;
    for (qsizetype i = 0; i < unescaped.size(); ++i) {
        const QChar c = unescaped[i];
        if (quoted) {
            if (c == u'\\' && i + 1 < unescaped.size() && QStringLiteral("\"`$\\").contains(unescaped[i + 1]))
                current += unescaped[++i];
            else if (c == u'"')
                quoted = false;
            else
                current += c;
        } else if (c == u'"') {
            quoted = any = true;
        } else if (c == u' ') {
            if (any)
                args << current;
            current.clear();
            any = false;
        } else {
            current += c;
            any = true;
        }
    }
    if (any)
        args << current;
    for (QString &arg : args)
        arg.replace(QStringLiteral("%%"), QStringLiteral("%"));
    return args;
}

} // namespace

using LoginAtLaunch = DelegateFixture;

TEST_F(LoginAtLaunch, InstalledFirstLaunchTurnsTheItemOnWithAnExecThatSurvivesAnyPath)
{
    const QString paths[] = {
        QStringLiteral("/Applications/Tidewisp.app"),
        QStringLiteral("/Applications/Tide wisp \"beta\" 'x' $HOME `id` back\\slash 100%.app"),
        QStringLiteral("/Applications/tab\tand\nnewline %f.app"),
    };
    for (const QString &bundle : paths) {
        SCOPED_TRACE(bundle.toStdString());
        QFile::remove(autostartFile());
        defaults->remove(QStringLiteral("launchAtLogin"));
        setBundlePath(bundle);
        AppDelegate launched;
        launched.setMainBundlePath(bundle);
        launched.setDefaults(defaults.get());
        launched.setInstanceServerName(tree.filePath(QStringLiteral("installed.sock")));
        Log::TestSink sink;

        ASSERT_EQ(launched.applicationDidFinishLaunching(), AppDelegate::LaunchOutcome::Running);
        EXPECT_EQ(defaults->boolValue(QStringLiteral("launchAtLogin")), true);
        ASSERT_TRUE(QFileInfo::exists(autostartFile()));
        EXPECT_EQ(readExec(autostartFile()), QStringList{bundle + QStringLiteral("/Contents/MacOS/Tidewisp")});
        EXPECT_TRUE(launched.isLoginItemEnabled());
        EXPECT_TRUE(sink.records().isEmpty());
    }
}

TEST_F(LoginAtLaunch, StoredFalseRegistersNothing)
{
    setBundlePath(QStringLiteral("/Applications/Tidewisp.app"));
    defaults->setBool(QStringLiteral("launchAtLogin"), false);
    Log::TestSink sink;
    ASSERT_EQ(delegate->applicationDidFinishLaunching(), AppDelegate::LaunchOutcome::Running);
    EXPECT_EQ(defaults->boolValue(QStringLiteral("launchAtLogin")), false);
    EXPECT_FALSE(QFileInfo::exists(autostartFile()));
    EXPECT_TRUE(sink.records().isEmpty());
}

TEST_F(LoginAtLaunch, NotInstalledTouchesNothingAtLaunchAndLogsTheSkipOnAChange)
{
    for (const QString &bundle : {tree.filePath(QStringLiteral("build/Tidewisp.app")), QStringLiteral("/Applications"),
                                  QStringLiteral("/home/me/Applications/Tidewisp.app")}) {
        SCOPED_TRACE(bundle.toStdString());
        setBundlePath(bundle);
        EXPECT_FALSE(delegate->isInstalled());
    }
    Log::TestSink sink;
    ASSERT_EQ(delegate->applicationDidFinishLaunching(), AppDelegate::LaunchOutcome::Running);
    EXPECT_FALSE(defaults->contains(QStringLiteral("launchAtLogin")));
    EXPECT_TRUE(sink.records().isEmpty());

    delegate->setLoginItemEnabled(true);
    EXPECT_FALSE(QFileInfo::exists(autostartFile()));
    ASSERT_EQ(sink.records().size(), 1);
    const Log::Record record = sink.records().first();
    EXPECT_EQ(record.subsystem, QStringLiteral("com.quenthalory.tidewisp"));
    EXPECT_EQ(record.category, QStringLiteral("app-delegate"));
    EXPECT_EQ(record.priority, 6);
    EXPECT_EQ(record.message, QStringLiteral("Skipping login item registration — not running from /Applications"));

    // An entry left by an installed copy does not count for this one.
    tree.write(QStringLiteral("config/autostart/com.quenthalory.tidewisp.desktop"), "[Desktop Entry]\nExec=x\n");
    EXPECT_FALSE(delegate->isLoginItemEnabled());
}

TEST_F(LoginAtLaunch, SwitchingOffRemovesTheEntryAndFailuresAreLogged)
{
    setBundlePath(QStringLiteral("/Applications/Tidewisp.app"));
    delegate->setLoginItemEnabled(true);
    ASSERT_TRUE(delegate->isLoginItemEnabled());
    delegate->setLoginItemEnabled(false);
    EXPECT_FALSE(QFileInfo::exists(autostartFile()));
    EXPECT_FALSE(delegate->isLoginItemEnabled());

    // A desktop's "off" is Hidden=true in the entry.
    tree.write(QStringLiteral("config/autostart/com.quenthalory.tidewisp.desktop"), "[Desktop Entry]\nExec=x\nHidden=true\n");
    EXPECT_FALSE(delegate->isLoginItemEnabled());

    // A file where the autostart folder should be: even root cannot write there.
    QFile::remove(autostartFile());
    QDir(tree.filePath(QStringLiteral("config/autostart"))).removeRecursively();
    tree.write(QStringLiteral("config/autostart"), "not a folder");
    Log::TestSink sink;
    delegate->setLoginItemEnabled(true);
    ASSERT_EQ(sink.records().size(), 1);
    EXPECT_EQ(sink.records().first().priority, 3);
    EXPECT_TRUE(sink.records().first().message.startsWith(QStringLiteral("Login item error: ")));
}
