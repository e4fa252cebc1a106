#pragma once

#include <QString>

// The processor's brand text: the first "model name" of <procRoot>/cpuinfo,
// e.g. "Intel(R) Core(TM) i7-8700 CPU @ 3.20GHz". Empty when the file has
// none (many ARM kernels do not report one) or cannot be read.
namespace CpuBrand {
QString read(const QString &procRoot = QStringLiteral("/proc"));
}
