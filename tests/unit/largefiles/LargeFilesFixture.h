#pragma once

#include "Models/FoundFile.h"
#include "Services/LargeFiles/LargeFileSearch.h"
#include "TestSupport.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <atomic>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace LargeFilesTest {

constexpr qint64 MiB = LargeFileSearch::kMebibyte;

// A found file of `size` bytes, of the category its extension gives.
inline FoundFile file(const QString &path, qint64 size)
{
    return FoundFile(path, size, QDateTime::fromSecsSinceEpoch(1'700'000'000), classify(extensionKey(path)));
}

// A sandboxed home ("home"), a fixture "/Applications" and room around them,
// with a search environment on them whose clock moves only when asked.
class Fixture
{
public:
    Fixture()
        : home(tree.mkdir(QStringLiteral("home")))
        , applications(tree.mkdir(QStringLiteral("Applications")))
    {
    }

    LargeFileSearch::Environment environment()
    {
        LargeFileSearch::Environment env;
        env.home.home = home;
        env.home.variables = variables;
        env.applicationsFolder = applications;
        env.clock = [this] { return clockMs.load(); };
        env.pause = [](int) {};
        return env;
    }

    // A sparse file of `size` bytes at `relative` (raw bytes, so names that
    // are not UTF-8 can be made), parents created. Returns its path's bytes.
    QByteArray sparse(const QByteArray &relative, qint64 size)
    {
        const QByteArray full = QFile::encodeName(tree.path()) + '/' + relative;
        const qsizetype slash = full.lastIndexOf('/');
        tree.mkdir(QFile::decodeName(full.left(slash)).mid(tree.path().size() + 1));
        const int fd = ::open(full.constData(), O_CREAT | O_WRONLY | O_TRUNC | O_CLOEXEC, 0644);
        EXPECT_GE(fd, 0) << full.constData();
        if (fd >= 0) {
            EXPECT_EQ(::ftruncate(fd, size), 0);
            ::close(fd);
        }
        return full;
    }

    QString path(const QString &relative) const { return tree.filePath(relative); }

    // A shell script standing in for find: it writes its arguments
    // (NUL-terminated) to "find-args" and then runs `body`.
    QString fakeFind(const QByteArray &body)
    {
        const QString script = tree.write(QStringLiteral("fake-find"),
                                          "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\0' \"$a\"; done > '"
                                              + QFile::encodeName(path(QStringLiteral("find-args"))) + "'\n" + body
                                              + "\n");
        QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return script;
    }

    // The arguments the fake find was given; empty when it never ran.
    QStringList fakeFindArguments() const
    {
        QFile file(path(QStringLiteral("find-args")));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QStringList out;
        for (const QByteArray &arg : file.readAll().split('\0'))
            out.append(QString::fromUtf8(arg));
        out.removeLast(); // after the last NUL
        return out;
    }

    TestSupport::FixtureTree tree;
    QString home;
    QString applications;
    QMap<QString, QString> variables;
    std::atomic<qint64> clockMs{0};
};

} // namespace LargeFilesTest
