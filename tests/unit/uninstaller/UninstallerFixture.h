#pragma once

#include "Platform/Dispatch.h"
#include "Services/Uninstaller/AppUninstallerService.h"
#include "TestSupport.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QStringList>

#include <plist/plist.h>

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>

namespace UninstallerTest {

// The pool's work and what it posted back to the main thread have run.
inline void drainWork()
{
    ASSERT_TRUE(Dispatch::waitForGlobalQueues(60000));
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// A fixture machine: "/" is root/, the home is root/home (XDG variables unset,
// so the freedesktop folders are home/.cache, home/.config, home/.local/share).
struct Machine
{
    TestSupport::FixtureTree tree;

    QString root() const { return tree.path(); }
    QString home() const { return tree.filePath(QStringLiteral("home")); }

    AppUninstallerService::Environment environment(QMap<QString, QString> xdg = {}) const
    {
        AppUninstallerService::Environment env;
        env.rootFolder = root();
        env.home.home = home();
        env.home.variables = std::move(xdg);
        return env;
    }
    AppUninstallerService service(QMap<QString, QString> xdg = {}) const { return AppUninstallerService(environment(std::move(xdg))); }

    // A file of `size` bytes at root-relative `relative`.
    QString file(const QString &relative, qint64 size) { return tree.write(relative, QByteArray(size, 'x')); }
};

// The st_size of one entry, links not followed.
inline qint64 ownSize(const QString &path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? qint64(st.st_size) : -1;
}

// A folder's entry names in the order the file system lists them.
inline QStringList listingOrder(const QString &folder)
{
    QStringList names;
    if (DIR *dir = ::opendir(QFile::encodeName(folder).constData())) {
        while (const dirent *e = ::readdir(dir)) {
            const QByteArray name(e->d_name);
            if (name != "." && name != "..")
                names.append(QFile::decodeName(name));
        }
        ::closedir(dir);
    }
    return names;
}

// An information list declaring `identifier`, as XML or in the binary form.
inline QByteArray infoList(const QString &identifier, bool binary)
{
    plist_t dict = plist_new_dict();
    plist_dict_set_item(dict, "CFBundleIdentifier", plist_new_string(identifier.toUtf8().constData()));
    plist_dict_set_item(dict, "CFBundleName", plist_new_string("Fixture"));
    char *out = nullptr;
    uint32_t length = 0;
    if (binary)
        plist_to_bin(dict, &out, &length);
    else
        plist_to_xml(dict, &out, &length);
    QByteArray bytes(out, qsizetype(length));
    free(out);
    plist_free(dict);
    return bytes;
}

} // namespace UninstallerTest
