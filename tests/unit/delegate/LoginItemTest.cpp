/*
 * Tests how the app delegate turns its login item on and off as an autostart desktop entry, using
 * the fixture's defaults, temporary tree, bundle path and autostart file path, which every test
 * reads and changes. readExec parses the entry's Exec line back into an argument list, as a
 * desktop session would, so the tests can check that any bundle path comes back whole. The cases
 * cover an installed first launch that switches the item on, a stored "off" being respected, a
 * bundle outside /Applications being skipped, switching off and write failures, and a FIFO in the
 * entry's place. Each case also checks exactly which log records were written.
 */
#include "DelegateFixture.h"

#include "Platform/Log.h"
#include "Platform/LoginItem.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace {

// A reader that follows the Desktop Entry rules the way a session does:
// undo the string escapes, split the quoted arguments, then the field codes.
QStringList readExec(const QString &filePath)
{
    // An unreadable file gives an empty list, which then fails the comparison with the expected
    // command.
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // When there are several Exec= lines, the last one wins because each match overwrites value.
    QString value;
    while (!file.atEnd()) {
        // chopped(1) drops the newline that readLine keeps at the end of each line.
        const QString line = QString::fromUtf8(file.readLine()).chopped(1);
        if (line.startsWith(QLatin1String("Exec=")))
            value = line.mid(5);
    }
    QString unescaped;
    // This first pass undoes the string escapes: \s, \n, \t and \r become their characters, and
    // any other escaped character stands for itself, so "\\" gives "\". A lone backslash at the
    // very end is kept as it is.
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
    // This second pass splits on unquoted spaces. Inside quotes, a backslash escapes only ", `, $
    // and \. For example, "a b" c gives the two arguments [a b, c].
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
            // Setting any here lets an empty pair of quotes give an empty argument, while a run of
            // spaces gives none.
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
    // Of the field codes, only %% is undone. A path like "100%.app" must have been written as
    // "100%%.app" to come back the same.
    for (QString &arg : args)
        arg.replace(QStringLiteral("%%"), QStringLiteral("%"));
    return args;
}

} // namespace

using LoginAtLaunch = DelegateFixture;

TEST_F(LoginAtLaunch, InstalledFirstLaunchTurnsTheItemOnWithAnExecThatSurvivesAnyPath)
{
    // Between them, these paths contain spaces, both kinds of quotes, $, a backtick, a backslash,
    // %, a tab, a newline and a %f field code.
    const QString paths[] = {
        QStringLiteral("/Applications/Tidewisp.app"),
        QStringLiteral("/Applications/Tide wisp \"beta\" 'x' $HOME `id` back\\slash 100%.app"),
        QStringLiteral("/Applications/tab\tand\nnewline %f.app"),
    };
    for (const QString &bundle : paths) {
        SCOPED_TRACE(bundle.toStdString());
        // The old entry and the stored key are cleared so that each path is a fresh first launch.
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
        // The whole path must come back as a single argument, with nothing split off and nothing
        // lost.
        EXPECT_EQ(readExec(autostartFile()), QStringList{bundle + QStringLiteral("/Contents/MacOS/Tidewisp")});
        EXPECT_TRUE(launched.isLoginItemEnabled());
        // A successful registration writes no log record.
        EXPECT_TRUE(sink.records().isEmpty());
    }
}

TEST_F(LoginAtLaunch, StoredFalseRegistersNothing)
{
    setBundlePath(QStringLiteral("/Applications/Tidewisp.app"));
    // An explicit stored false must survive the launch and leave no entry behind.
    defaults->setBool(QStringLiteral("launchAtLogin"), false);
    Log::TestSink sink;
    ASSERT_EQ(delegate->applicationDidFinishLaunching(), AppDelegate::LaunchOutcome::Running);
    EXPECT_EQ(defaults->boolValue(QStringLiteral("launchAtLogin")), false);
    EXPECT_FALSE(QFileInfo::exists(autostartFile()));
    EXPECT_TRUE(sink.records().isEmpty());
}

TEST_F(LoginAtLaunch, NotInstalledTouchesNothingAtLaunchAndLogsTheSkipOnAChange)
{
    // A build folder, /Applications itself and a per-user Applications folder must all count as
    // not installed.
    for (const QString &bundle : {tree.filePath(QStringLiteral("build/Tidewisp.app")), QStringLiteral("/Applications"),
                                  QStringLiteral("/home/me/Applications/Tidewisp.app")}) {
        SCOPED_TRACE(bundle.toStdString());
        setBundlePath(bundle);
        EXPECT_FALSE(delegate->isInstalled());
    }
    Log::TestSink sink;
    ASSERT_EQ(delegate->applicationDidFinishLaunching(), AppDelegate::LaunchOutcome::Running);
    // Launching when not installed neither stores a preference nor logs anything.
    EXPECT_FALSE(defaults->contains(QStringLiteral("launchAtLogin")));
    EXPECT_TRUE(sink.records().isEmpty());

    // An explicit change when not installed writes nothing and logs exactly one record at priority
    // 6.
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
    // isLoginItemEnabled ignores an entry whose Exec does not match this copy.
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
    // An entry that exists but has Hidden=true must read as off.
    EXPECT_FALSE(delegate->isLoginItemEnabled());

    // A file where the autostart folder should be: even root cannot write there.
    QFile::remove(autostartFile());
    QDir(tree.filePath(QStringLiteral("config/autostart"))).removeRecursively();
    // A regular file at the autostart folder's path makes registration fail and log a single
    // priority 3 error.
    tree.write(QStringLiteral("config/autostart"), "not a folder");
    Log::TestSink sink;
    delegate->setLoginItemEnabled(true);
    ASSERT_EQ(sink.records().size(), 1);
    EXPECT_EQ(sink.records().first().priority, 3);
    EXPECT_TRUE(sink.records().first().message.startsWith(QStringLiteral("Login item error: ")));
}

// A FIFO in the entry's place (or at the end of a link the user put there) is
// never opened blocking nor replaced: the item reads as off, with one error;
// registering fails with the reason (so Settings' switch goes back); turning
// it off leaves the FIFO alone, as nobody's login item.
TEST_F(LoginAtLaunch, AFifoInTheEntrysPlaceIsNeverOpenedNorReplaced)
{
    setBundlePath(QStringLiteral("/Applications/Tidewisp.app"));
    // The FIFO is tried both directly at the entry's path and as the target of a symbolic link at
    // that path.
    for (const bool throughLink : {false, true}) {
        SCOPED_TRACE(throughLink ? "a link to a FIFO" : "a FIFO");
        QFile::remove(autostartFile());
        const QString fifo = throughLink
                                 ? tree.fifo(QStringLiteral("dotfiles/tidewisp.desktop"))
                                 : tree.fifo(QStringLiteral("config/autostart/com.quenthalory.tidewisp.desktop"));
        if (throughLink)
            tree.symlink(fifo, QStringLiteral("config/autostart/com.quenthalory.tidewisp.desktop"));
        Log::TestSink sink;

        // enabled starts as true, so reading false afterwards shows that the call returned false.
        bool enabled = true;
        // A call that waits on the FIFO is woken (and fails the row) by the
        // guard, so the checks below still run.
        EXPECT_TRUE(TestSupport::returnsWithoutAWriter({fifo}, [&] { enabled = delegate->isLoginItemEnabled(); }));
        EXPECT_FALSE(enabled);
        // Both results start as the opposite of what is expected, so the checks below only pass if
        // the calls really set them.
        AppDelegate::LoginItemChange on = AppDelegate::LoginItemChange::Done;
        AppDelegate::LoginItemChange off = AppDelegate::LoginItemChange::Failed;
        EXPECT_TRUE(TestSupport::returnsWithoutAWriter({fifo}, [&] {
            on = delegate->setLoginItemEnabled(true);
            off = delegate->setLoginItemEnabled(false);
        }));
        EXPECT_EQ(on, AppDelegate::LoginItemChange::Failed);
        EXPECT_EQ(off, AppDelegate::LoginItemChange::Done);

        struct stat st;
        // The FIFO's own path must still be a FIFO, so it was not replaced by a regular file.
        EXPECT_TRUE(::lstat(QFile::encodeName(fifo).constData(), &st) == 0 && S_ISFIFO(st.st_mode)) << "still the FIFO";
        // The link, when there is one, must also still be in place.
        EXPECT_EQ(QFileInfo(autostartFile()).isSymLink(), throughLink);

        const QList<Log::Record> records = sink.records();
        EXPECT_EQ(records.size(), 2);
        // When the record count is wrong, the indexed checks are skipped so they do not read out
        // of range.
        if (records.size() != 2)
            continue;
        EXPECT_EQ(records[0].priority, Log::Error);
        EXPECT_EQ(
            records[0].message,
            QStringLiteral("Login item unreadable: %1: a FIFO is in the place of the entry").arg(autostartFile()));
        EXPECT_EQ(records[1].priority, Log::Error);
        EXPECT_EQ(records[1].message,
                  QStringLiteral("Login item error: %1: a FIFO is in the place of the entry; left as it is")
                      .arg(autostartFile()));
    }
}
