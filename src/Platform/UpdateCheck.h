#pragma once

#include <QList>
#include <QObject>

#include <functional>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <optional>

class QNetworkAccessManager;
class QNetworkReply;

// The update checker: on the user's request it fetches the appcast feed
// named in the information list, finds the newest version it lists and
// compares it with the running version. It downloads and installs nothing;
// its dialog (UpdateDialog.qml) shows the outcome and, for a newer version,
// offers the version's download page.
class UpdateCheck : public QObject
{
    Q_OBJECT
    Q_PROPERTY(State state READ state NOTIFY stateChanged)
    Q_PROPERTY(QString title READ title NOTIFY stateChanged)
    Q_PROPERTY(QString message READ message NOTIFY stateChanged)
    Q_PROPERTY(QString detail READ detail NOTIFY stateChanged)
    Q_PROPERTY(QString currentVersion READ currentVersion CONSTANT)
    Q_PROPERTY(QString latestVersion READ latestVersion NOTIFY stateChanged)
    Q_PROPERTY(QUrl downloadPage READ downloadPage NOTIFY stateChanged)

public:
    enum State { Idle, Checking, UpToDate, UpdateAvailable, Failed };
    Q_ENUM(State)

    // One entry of a feed: the version it offers and the page to get it.
    struct Item
    {
        QString version; // the display version, else the build version
        QUrl page;       // the item's link, else its enclosure; empty when neither is allowed
    };

    // `feedUrl` as the information list gives it (may be empty: then every
    // check fails with "no feed"); `currentVersion` is the running version.
    UpdateCheck(QString feedUrl, QString currentVersion, QObject *parent = nullptr);
    ~UpdateCheck() override;

    State state() const { return m_state; }
    QString title() const;
    QString message() const;
    QString detail() const { return m_detail; }
    QString currentVersion() const { return m_currentVersion; }
    QString feedUrl() const { return m_feedUrl; }
    // The newest version the last successful check found.
    QString latestVersion() const { return m_latestVersion; }
    // Its download page (https); empty when the feed names none.
    QUrl downloadPage() const { return m_downloadPage; }

    // A user-initiated check: asks for the dialog to be shown and fetches the
    // feed. While a check runs, a second request only shows the dialog again.
    Q_INVOKABLE void checkForUpdates();
    // Stops a running check; the state goes back to Idle.
    Q_INVOKABLE void cancel();
    // Opens the download page of a found update in the browser, through the
    // opener given to setUrlOpener; does nothing without one, or when no
    // update was found, or when the page is not an allowed address.
    Q_INVOKABLE void openDownloadPage() const;
    // Who opens pages: the desktop layer's browser hand-off in the program;
    // a test's recorder. Main thread.
    void setUrlOpener(std::function<void(const QUrl &)> opener) { m_openUrl = std::move(opener); }

    // Only https feeds and pages are used; plain http only for the loopback
    // host (127.0.0.1, ::1, localhost).
    static bool isAllowedUrl(const QUrl &url);
    // Dotted numeric components ("2.10.1" → 2, 10, 1); a component may carry a
    // suffix after its digits ("3b1" → 3). nullopt when a component has no
    // leading digit or the text is empty.
    static std::optional<QList<quint64>> parseVersion(const QString &text);
    // -1, 0 or 1 as `a` is older, the same as or newer than `b`; missing
    // components count as 0 ("2.3" == "2.3.0"). nullopt when either does not
    // parse.
    static std::optional<int> compareVersions(const QString &a, const QString &b);
    // The items of an RSS appcast; nullopt when the text is not well-formed
    // XML with an <rss> root. Items without a version are kept with an empty
    // version.
    static std::optional<QList<Item>> parseAppcast(const QByteArray &xml);

signals:
    void stateChanged();
    // A user check started: whoever owns the dialog shows it.
    void presentationRequested();

private:
    enum class Failure { None, NoFeed, InsecureFeed, Network, Unreadable, TooLarge, NoVersion };
    void fail(Failure failure, const QString &networkError = {});
    void setState(State state);
    void finish(QNetworkReply *reply);

    QString m_feedUrl;
    QString m_currentVersion;
    State m_state = Idle;
    QString m_latestVersion;
    QUrl m_downloadPage;
    std::function<void(const QUrl &)> m_openUrl;
    QString m_detail;
    QNetworkAccessManager *m_network = nullptr;
    QPointer<QNetworkReply> m_reply;
    bool m_tooLarge = false;
    bool m_insecureRedirect = false;
};
