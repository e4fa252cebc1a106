#include "Platform/Bundle.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimeZone>
#include <QVariantList>

#include <cstdlib>
#include <mutex>

#include <plist/plist.h>

namespace {

std::mutex &mainMutex()
{
    static std::mutex m;
    return m;
}

QString &testingMainPath()
{
    static QString path;
    return path;
}

QVariant toVariant(plist_t node, int depth = 0)
{
    if (!node || depth > 64)
        return {};
    switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
        uint8_t v = 0;
        plist_get_bool_val(node, &v);
        return bool(v);
    }
    case PLIST_UINT: {
        uint64_t v = 0;
        plist_get_uint_val(node, &v);
        return qint64(v); // negative integers come back as their two's complement
    }
    case PLIST_REAL: {
        double v = 0;
        plist_get_real_val(node, &v);
        return v;
    }
    case PLIST_STRING:
    case PLIST_KEY: {
        char *v = nullptr;
        if (plist_get_node_type(node) == PLIST_STRING)
            plist_get_string_val(node, &v);
        else
            plist_get_key_val(node, &v);
        const QString s = v ? QString::fromUtf8(v) : QString();
        std::free(v);
        return s;
    }
    case PLIST_DATA: {
        char *v = nullptr;
        uint64_t length = 0;
        plist_get_data_val(node, &v, &length);
        const QByteArray data(v, qsizetype(length));
        std::free(v);
        return data;
    }
    case PLIST_DATE: {
        int32_t sec = 0, usec = 0;
        plist_get_date_val(node, &sec, &usec);
        // Property-list dates count from 2001-01-01 00:00:00 UTC.
        static const QDateTime epoch(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc());
        return epoch.addMSecs(qint64(sec) * 1000 + usec / 1000);
    }
    case PLIST_UID: {
        uint64_t v = 0;
        plist_get_uid_val(node, &v);
        return quint64(v);
    }
    case PLIST_ARRAY: {
        QVariantList list;
        const uint32_t n = plist_array_get_size(node);
        for (uint32_t i = 0; i < n; ++i)
            list.append(toVariant(plist_array_get_item(node, i), depth + 1));
        return list;
    }
    case PLIST_DICT: {
        QVariantMap map;
        plist_dict_iter it = nullptr;
        plist_dict_new_iter(node, &it);
        if (!it)
            return map;
        for (;;) {
            char *key = nullptr;
            plist_t value = nullptr;
            plist_dict_next_item(node, it, &key, &value);
            if (!key)
                break;
            map.insert(QString::fromUtf8(key), toVariant(value, depth + 1));
            std::free(key);
        }
        std::free(it);
        return map;
    }
    default:
        return {};
    }
}

} // namespace

std::optional<QVariantMap> Bundle::readPropertyList(const QString &filePath)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray data = file.read(64 * 1024 * 1024);
    if (data.isEmpty())
        return std::nullopt;
    plist_t root = nullptr;
    // Recognises the binary form by its "bplist00" header, else reads XML.
    plist_from_memory(data.constData(), uint32_t(data.size()), &root);
    if (!root)
        return std::nullopt;
    std::optional<QVariantMap> out;
    if (plist_get_node_type(root) == PLIST_DICT)
        out = toVariant(root).toMap();
    plist_free(root);
    return out;
}

Bundle::Bundle(const QString &path)
    : m_path(path)
{
    for (const QString &candidate : {path + QStringLiteral("/Contents/Info.plist"), path + QStringLiteral("/Info.plist")}) {
        if (QFileInfo(candidate).isFile()) {
            m_info = readPropertyList(candidate).value_or(QVariantMap());
            break;
        }
    }
}

Bundle Bundle::main()
{
    QString testing;
    {
        std::lock_guard lock(mainMutex());
        testing = testingMainPath();
    }
    if (!testing.isEmpty())
        return Bundle(testing);

    const QString exeDir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    return Bundle(bundlePathForExecutableDir(exeDir));
}

QString Bundle::bundlePathForExecutableDir(const QString &executableDir)
{
    // Textual, so it holds for a folder that is not there (QDir::cdUp checks).
    const QString clean = QDir::cleanPath(executableDir);
    const QStringList parts = clean.split(QLatin1Char('/'));
    // …/Tidewisp.app/Contents/MacOS → …/Tidewisp.app
    if (parts.size() >= 4 && parts.at(parts.size() - 1) == QLatin1String("MacOS")
        && parts.at(parts.size() - 2) == QLatin1String("Contents") && parts.at(parts.size() - 3).endsWith(QLatin1String(".app"))
        && parts.at(parts.size() - 3) != QLatin1String(".app"))
        return parts.mid(0, parts.size() - 2).join(QLatin1Char('/'));
    return executableDir;
}

void Bundle::setMainBundlePathForTesting(const QString &appFolder)
{
    std::lock_guard lock(mainMutex());
    testingMainPath() = appFolder;
}

std::optional<Bundle> Bundle::open(const QString &bundlePath)
{
    if (bundlePath.isEmpty() || !QFileInfo(bundlePath).isDir())
        return std::nullopt;
    QString path = QDir::cleanPath(QFileInfo(bundlePath).absoluteFilePath());
    return Bundle(path);
}

QString Bundle::bundlePath() const
{
    return m_path;
}

QString Bundle::identifier() const
{
    return stringForKey(QStringLiteral("CFBundleIdentifier")).value_or(QString());
}

std::optional<QString> Bundle::stringForKey(const QString &key) const
{
    const auto it = m_info.constFind(key);
    if (it == m_info.constEnd() || it->typeId() != QMetaType::QString)
        return std::nullopt;
    return it->toString();
}

QVariantMap Bundle::infoDictionary() const
{
    return m_info;
}

QString Bundle::resourcePath() const
{
    const QString contents = m_path + QStringLiteral("/Contents");
    if (QFileInfo(contents).isDir())
        return contents + QStringLiteral("/Resources");
    return m_path;
}

QString Bundle::iconFilePath() const
{
    const QString name = stringForKey(QStringLiteral("CFBundleIconFile")).value_or(QString());
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.startsWith(QLatin1Char('.')))
        return {};
    QStringList candidates{name};
    if (QFileInfo(name).suffix().isEmpty())
        candidates << name + QStringLiteral(".icns") << name + QStringLiteral(".png");
    for (const QString &file : std::as_const(candidates)) {
        const QString path = resourcePath() + QLatin1Char('/') + file;
        if (QFileInfo(path).isFile())
            return path;
    }
    return {};
}

QString Bundle::pathForResource(const QString &name, const QString &type) const
{
    if (name.isEmpty())
        return {};
    QString file = name;
    if (!type.isEmpty())
        file += (type.startsWith(QLatin1Char('.')) ? QString() : QStringLiteral(".")) + type;
    const QString path = resourcePath() + QLatin1Char('/') + file;
    return QFileInfo::exists(path) ? path : QString();
}

QString Bundle::urlForResource(const QString &name, const QString &ext) const
{
    return pathForResource(name, ext);
}
