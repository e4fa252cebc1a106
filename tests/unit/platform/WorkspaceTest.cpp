#include "Platform/Workspace.h"

#include <gtest/gtest.h>

namespace {

struct Calls
{
    QStringList shown;
    QList<QUrl> opened;
};

Workspace workspace(Calls &calls, bool fileManagerAnswers)
{
    Workspace::Environment env;
    env.showItems = [&calls, fileManagerAnswers](const QString &uri, std::function<void(bool)> done) {
        calls.shown.append(uri);
        done(fileManagerAnswers);
    };
    env.openUrl = [&calls](const QUrl &url) {
        calls.opened.append(url);
        return true;
    };
    return Workspace(env);
}

} // namespace

TEST(Workspace, RevealAsksTheFileManagerAndOpensTheFolderOnlyWhenNoneAnswers)
{
    Calls answered;
    workspace(answered, true).selectFile(QStringLiteral("/home/u/Movies/Holiday 2024 #1.mov"));
    EXPECT_EQ(answered.shown, QStringList{QStringLiteral("file:///home/u/Movies/Holiday%202024%20%231.mov")});
    EXPECT_TRUE(answered.opened.isEmpty());

    Calls unanswered;
    workspace(unanswered, false).selectFile(QStringLiteral("/home/u/Movies/clip.mp4"));
    EXPECT_EQ(unanswered.shown.size(), 1);
    EXPECT_EQ(unanswered.opened, QList<QUrl>{QUrl::fromLocalFile(QStringLiteral("/home/u/Movies"))});

    Calls none;
    workspace(none, false).selectFile(QString());
    workspace(none, false).selectFile(QStringLiteral("relative/clip.mp4"));
    EXPECT_TRUE(none.shown.isEmpty());
    EXPECT_TRUE(none.opened.isEmpty());
}

TEST(Workspace, WithoutAnOpenerNothingIsOpenedAndTheFallbackIsSkipped)
{
    QStringList shown;
    Workspace::Environment env;
    env.showItems = [&shown](const QString &uri, std::function<void(bool)> done) {
        shown.append(uri);
        done(false);
    };
    const Workspace workspace(env);
    workspace.selectFile(QStringLiteral("/home/u/Movies/clip.mp4"));
    EXPECT_EQ(shown.size(), 1);
    EXPECT_FALSE(workspace.openUrl(QUrl(QStringLiteral("https://example.org"))));
}
