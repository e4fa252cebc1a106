// The machine's load beside the figures: side-by-side timings on a shared
// machine mean little without it.
#pragma once

#include <cstdio>
#include <string>

// The first three fields of /proc/loadavg ("1.00 0.80 0.50"), or "unknown"
// when it cannot be read. Any thread; reads nothing else.
inline std::string loadAverage()
{
    std::FILE *f = std::fopen("/proc/loadavg", "re");
    if (!f)
        return "unknown";
    double a = 0, b = 0, c = 0;
    const int n = std::fscanf(f, "%lf %lf %lf", &a, &b, &c);
    std::fclose(f);
    if (n != 3)
        return "unknown";
    char text[64];
    std::snprintf(text, sizeof text, "%.2f %.2f %.2f", a, b, c);
    return text;
}
