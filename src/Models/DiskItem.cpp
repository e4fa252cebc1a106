/*
 * Builds Disk Analyzer tree records, each with a new id and a display name decoded from its byte
 * path; negative sizes and file counts are clamped to zero.
 */
#include "Models/DiskItem.h"

#include <QFile>

namespace {

QString lastComponent(const QByteArray &path)
{
    // The root has nothing after its slash, so it keeps "/" as its name. "/home/a" gives "a", and
    // a path with no slash is its own name.
    if (path == "/")
        return QStringLiteral("/");
    const qsizetype slash = path.lastIndexOf('/');
    return QFile::decodeName(slash < 0 ? path : path.mid(slash + 1));
}

} // namespace

DiskItem::DiskItem()
    : id(QUuid::createUuid())
{
}

// The name is read from the member path, which is already set because path is declared before
// name.
DiskItem::DiskItem(QByteArray path_, qint64 size_, bool isDirectory_, qint64 fileCount_,
                   std::vector<DiskItemPtr> children_)
    : id(QUuid::createUuid()),
      path(std::move(path_)),
      name(lastComponent(path)),
      size(size_ < 0 ? 0 : size_),
      isDirectory(isDirectory_),
      children(std::move(children_)),
      fileCount(fileCount_ < 0 ? 0 : fileCount_)
{
}

QString DiskItem::pathText() const
{
    return QFile::decodeName(path);
}
