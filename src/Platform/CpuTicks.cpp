/*
 * Sums the per-processor counters of a stat text into four totals; read loads the file and parse
 * walks it line by line through views, without copying lines.
 */
#include "Platform/CpuTicks.h"

#include "Platform/KernelFile.h"

#include <QByteArrayView>

#include <cctype>

std::optional<CpuTicks> CpuTicks::read(const QString &procRoot)
{
    const auto text = KernelFile::read(procRoot + QStringLiteral("/stat"));
    if (!text)
        return std::nullopt;
    return parse(*text);
}

std::optional<CpuTicks> CpuTicks::parse(const QByteArray &statText)
{
    CpuTicks sums;
    bool any = false;
    qsizetype pos = 0;
    while (pos < statText.size()) {
        qsizetype end = statText.indexOf('\n', pos);
        if (end < 0)
            end = statText.size();
        const QByteArrayView line(statText.constData() + pos, end - pos);
        pos = end + 1;
        // "cpuN ..." lines only; the summary line "cpu  ..." would count twice.
        if (line.size() < 4 || !line.startsWith("cpu") || !std::isdigit(uchar(line[3])))
            continue;
        // Fields after the name: user nice system idle iowait irq softirq steal ...
        quint64 field[8] = {};
        int count = 0;
        qsizetype i = 3;
        // Steps past the rest of the name, e.g. the "12" of "cpu12".
        while (i < line.size() && !std::isspace(uchar(line[i])))
            ++i;
        while (count < 8 && i < line.size()) {
            while (i < line.size() && line[i] == ' ')
                ++i;
            // Reading stops at the first field that is not a number, and after at most eight.
            if (i >= line.size() || !std::isdigit(uchar(line[i])))
                break;
            quint64 v = 0;
            while (i < line.size() && std::isdigit(uchar(line[i])))
                v = v * 10 + quint64(line[i++] - '0');
            field[count++] = v;
        }
        // A line with 4 to 7 fields still counts; the missing ones stay 0.
        if (count < 4)
            continue; // not a counter line we understand
        any = true;
        sums.user += field[0];
        sums.nice += field[1];
        // E.g. "cpu0 10 2 5 100 3 1 1 0" adds user 10, nice 2, system 5+1+1+0 = 7 and idle 100+3 =
        // 103.
        sums.system += field[2] + field[5] + field[6] + field[7];
        sums.idle += field[3] + field[4];
    }
    if (!any)
        return std::nullopt;
    return sums;
}
