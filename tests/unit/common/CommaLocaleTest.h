#pragma once

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace TestSupport {

// A fixture whose every case runs under a comma-decimal C locale (see
// CommaLocale), so display rules are seen to keep their decimal points; the
// cases are skipped when the machine can make no such locale.
class CommaLocaleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (m_comma.active().empty())
            GTEST_SKIP() << "no comma-decimal locale available and localedef could not make one";
        char raw[16];
        std::snprintf(raw, sizeof raw, "%.1f", 1.5);
        ASSERT_STREQ(raw, "1,5"); // the locale is really in force
    }

private:
    CommaLocale m_comma;
};

} // namespace TestSupport
