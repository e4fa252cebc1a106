#include "Platform/CpuBrand.h"

#include "Platform/KernelFile.h"

#include <QList>

namespace CpuBrand {

QString read(const QString &procRoot)
{
    // The first processor's block comes first; its model line is all we need.
    const auto text = KernelFile::read(procRoot + QStringLiteral("/cpuinfo"), 256 * 1024);
    if (!text)
        return {};
    for (const QByteArray &line : text->split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon < 0 || line.left(colon).trimmed() != "model name")
            continue;
        return QString::fromUtf8(line.mid(colon + 1).trimmed());
    }
    return {};
}

} // namespace CpuBrand
