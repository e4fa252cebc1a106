// Our side of the Large Files search comparison: one whole search (find with
// its pruning, the live reading, the attribute reads and the sort) in a process
// of its own that holds only the engine, so that it starts as lightly as the
// find beside it. Prints "size path" per file; exits 1 when find could not run.
//
//     bench_largefiles_searcher HOME APPLICATIONS MIB

#include "Services/LargeFiles/LargeFileSearch.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "usage: bench_largefiles_searcher HOME APPLICATIONS MIB\n");
        return 2;
    }
    LargeFileSearch::Environment env;
    env.home.home = QString::fromLocal8Bit(argv[1]);
    env.applicationsFolder = QString::fromLocal8Bit(argv[2]);
    const LargeFileSearch::Outcome outcome =
        LargeFileSearch(env).run(qint64(std::atoi(argv[3])) * LargeFileSearch::kMebibyte, [](const QString &, qint64) {});
    if (!outcome.ran())
        return 1;
    for (const FoundFile &f : outcome.files)
        std::printf("%lld %s\n", static_cast<long long>(f.size), f.path.toUtf8().constData());
    return 0;
}
