#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

// Every tooltip of the app is the kit's TidewispToolTip. A Controls ToolTip,
// declared or attached (`ToolTip.text:`), is drawn by the Controls style: a
// light panel with dark text in the dark window, whatever the theme says.
TEST(ToolTips, EveryToolTipInTheAppIsTheKits)
{
    const QString sources = qEnvironmentVariable("TIDEWISP_SOURCE_DIR") + QStringLiteral("/src");
    ASSERT_TRUE(QFile::exists(sources)) << "TIDEWISP_SOURCE_DIR names no source tree";
    const QString kitToolTip = QStringLiteral("/Views/Components/TidewispToolTip.qml");
    // `ToolTip` as a word of its own: a type (`ToolTip {`, `T.ToolTip {`) or
    // the attached object (`ToolTip.visible`); TidewispToolTip is one word.
    static const QRegularExpression controlsToolTip(QStringLiteral("\\bToolTip\\s*[.{]"));

    QStringList offenders;
    int files = 0;
    QDirIterator it(sources, {QStringLiteral("*.qml")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.endsWith(kitToolTip))
            continue;
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        ++files;
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QString code = lines[i].section(QStringLiteral("//"), 0, 0);
            if (controlsToolTip.match(code).hasMatch())
                offenders << path.mid(sources.size() + 1) + QLatin1Char(':') + QString::number(i + 1)
                                 + QStringLiteral(": ") + lines[i].trimmed();
        }
    }
    EXPECT_GT(files, 50);
    EXPECT_TRUE(offenders.isEmpty()) << offenders.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(QFile::exists(sources + kitToolTip));
}
