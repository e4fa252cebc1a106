/*
 * Counts entered test functions through a Qt Test logger that prints nothing: Qt Test calls its
 * enterTestFunction for each function it enters, and the logger raises the tally's own counter
 * through a reference, so entered() reads the count without touching the logger.
 */
#include "TestFunctionTally.h"

#include <QByteArrayView>
#include <QtTest/private/qabstracttestlogger_p.h>
#include <QtTest/private/qtestlog_p.h>

namespace {

class CountingLogger final : public QAbstractTestLogger
{
public:
    explicit CountingLogger(int &entered)
        : QAbstractTestLogger(nullptr)
        , m_entered(entered)
    {
    }

    // Qt Quick Test names each function "<TestCase name>::<function>", or
    // just "<function>" in a test case without a name.
    void enterTestFunction(const char *function) override
    {
        const QByteArrayView name(function);
        const auto is = [name](QByteArrayView own) {
            // A bare name, or one whose part after a "::" matches exactly, counts as that
            // function: "Case::initTestCase" is left out, while "Case::myinitTestCase" leaves
            // "Case::my" and is counted.
            return name == own || (name.endsWith(own) && name.chopped(own.size()).endsWith("::"));
        };
        if (!is("initTestCase") && !is("cleanupTestCase"))
            ++m_entered;
    }
    void leaveTestFunction() override { }
    void addIncident(IncidentTypes, const char *, const char *, int) override { }
    void addBenchmarkResult(const QBenchmarkResult &) override { }
    using QAbstractTestLogger::addMessage;
    void addMessage(MessageTypes, const QString &, const char *, int) override { }

private:
    int &m_entered;
};

} // namespace

void TestFunctionTally::attach()
{
    // Engine hooks call this once per engine, and a second logger would count each function twice.
    if (m_attached)
        return;
    m_attached = true;
    QTestLog::addLogger(new CountingLogger(m_entered));
}
