// The middle of a set of timings: one slow run on a shared machine moves a
// mean but not a median, so every side-by-side figure here is a median.
#pragma once

#include <algorithm>
#include <vector>

// The middle value of `values` (the mean of the two middle ones for an even
// count); 0 for an empty set. Any thread; never keeps `values`.
inline double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    const size_t mid = values.size() / 2;
    std::nth_element(values.begin(), values.begin() + long(mid), values.end());
    const double upper = values[mid];
    if (values.size() % 2 == 1)
        return upper;
    return (*std::max_element(values.begin(), values.begin() + long(mid)) + upper) / 2;
}
