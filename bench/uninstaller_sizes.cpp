// Times the App Uninstaller's discovery (listing, sizing and reading the
// information list of every bundle) of a generated applications folder
// against `du -s --apparent-size` over the same bundles, both warm, in one
// run. Every bundle stays below the 50,000-entry cap, so both read all of it,
// and the byte totals are compared as well as the times.

#include "Services/Uninstaller/AppUninstallerService.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

long g_files = 0;

void makeFile(const QString &path, qint64 size)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    static const std::vector<char> data(8192, 'x');
    if (::write(fd, data.data(), size_t(std::min<qint64>(size, qint64(data.size())))) < 0)
        std::perror("write");
    ::close(fd);
    ++g_files;
}

// One bundle: Contents/Info.plist, an executable, and `folders` x `files`
// resources below Contents/Resources, with a hidden file and a link per folder.
void makeBundle(const QString &bundle, int index, int folders, int files)
{
    QDir().mkpath(bundle + "/Contents/MacOS");
    QFile list(bundle + "/Contents/Info.plist");
    if (list.open(QIODevice::WriteOnly)) {
        list.write(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                                  "<key>CFBundleIdentifier</key><string>com.example.app%1</string></dict></plist>\n")
                       .arg(index)
                       .toUtf8());
        ++g_files;
    }
    makeFile(bundle + "/Contents/MacOS/app", 8192);
    for (int f = 0; f < folders; ++f) {
        const QString folder = QStringLiteral("%1/Contents/Resources/r%2").arg(bundle).arg(f);
        QDir().mkpath(folder);
        for (int i = 0; i < files; ++i)
            makeFile(QStringLiteral("%1/f%2.dat").arg(folder).arg(i), 100 + (i * 53 + f) % 4000);
        makeFile(folder + "/.hidden", 10);
        ::symlink("f0.dat", QFile::encodeName(folder + "/link").constData());
    }
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double seconds(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// du -s --apparent-size -B1 over every bundle; its byte total in `bytes`.
double timeDu(const QStringList &bundles, qint64 *bytes)
{
    const auto start = Clock::now();
    QProcess du;
    du.setStandardErrorFile(QProcess::nullDevice());
    du.start(QStringLiteral("du"), QStringList{QStringLiteral("-s"), QStringLiteral("--apparent-size"),
                                               QStringLiteral("-B1")} + bundles);
    du.waitForFinished(-1);
    const QByteArray out = du.readAllStandardOutput();
    const double elapsed = seconds(start);
    *bytes = 0;
    for (const QByteArray &line : out.split('\n'))
        *bytes += line.split('\t').first().toLongLong();
    return elapsed;
}

double timeDiscovery(const AppUninstallerService &service, qint64 *bytes, int *count)
{
    const auto start = Clock::now();
    const QList<InstalledApp> apps = service.getInstalledApps();
    const double elapsed = seconds(start);
    *bytes = 0;
    for (const InstalledApp &app : apps)
        *bytes += app.size;
    *count = int(apps.size());
    return elapsed;
}

QByteArray loadAverage()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed() : QByteArray("?");
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir temp;
    const QString root = temp.path();
    const QString applications = root + "/Applications";
    constexpr int bundles = 40, folders = 26, files = 50;

    std::printf("generating %d bundles in %s ...\n", bundles, qPrintable(applications));
    QStringList paths;
    for (int b = 0; b < bundles; ++b) {
        const QString bundle = QStringLiteral("%1/App %2.app").arg(applications).arg(b);
        makeBundle(bundle, b, folders, files);
        paths.append(bundle);
    }
    QDir().mkpath(root + "/home");
    std::printf("generated %ld files (%d per bundle, below the 50,000-entry cap)\n", g_files, int(g_files / bundles));

    AppUninstallerService::Environment env;
    env.rootFolder = root;
    env.home.home = root + "/home";
    const AppUninstallerService service(env);

    // What du counts beyond the discovery: each bundle folder's own size.
    qint64 roots = 0;
    for (const QString &p : paths) {
        struct stat st;
        if (::lstat(QFile::encodeName(p).constData(), &st) == 0)
            roots += st.st_size;
    }

    qint64 duBytes = 0, ourBytes = 0;
    int count = 0;
    timeDu(paths, &duBytes); // warm both the same way
    timeDiscovery(service, &ourBytes, &count);

    const QByteArray loadBefore = loadAverage();
    constexpr int rounds = 9;
    std::vector<double> ours, du;
    for (int r = 0; r < rounds; ++r) {
        // Alternate who goes first, so neither always meets the warmer cache.
        if (r % 2 == 0) {
            du.push_back(timeDu(paths, &duBytes));
            ours.push_back(timeDiscovery(service, &ourBytes, &count));
        } else {
            ours.push_back(timeDiscovery(service, &ourBytes, &count));
            du.push_back(timeDu(paths, &duBytes));
        }
    }
    const QByteArray loadAfter = loadAverage();
    const double a = median(ours), b = median(du);
    std::printf("load average before: %s\n", loadBefore.constData());
    std::printf("load average after:  %s\n", loadAfter.constData());
    std::printf("discovery found %d bundles, %lld bytes; du %lld bytes less the %lld of the bundle folders themselves: %s\n",
                count, static_cast<long long>(ourBytes), static_cast<long long>(duBytes), static_cast<long long>(roots),
                ourBytes == duBytes - roots ? "equal" : "DIFFERENT");
    std::printf("median of %d warm runs:\n", rounds);
    std::printf("  getInstalledApps():           %8.1f ms\n", a * 1000);
    std::printf("  du -s --apparent-size:        %8.1f ms\n", b * 1000);
    std::printf("  ratio discovery / du:         %8.2f\n", a / b);
    return 0;
}
