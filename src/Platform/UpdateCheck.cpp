/*
 * Checks an RSS appcast feed for a version newer than the running one. checkForUpdates validates
 * the feed address and starts one GET, with lambdas that vet each redirect and watch the download
 * size. finish turns the reply into a state: it parses the body with parseAppcast, picks the
 * newest item with parseVersion and compareVersions, then compares that item with the running
 * version. Each state change goes through setState, whose stateChanged signal makes the title,
 * message and other properties be read again. m_reply marks the one check in flight.
 */
#include "Platform/UpdateCheck.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QXmlStreamReader>

#include <algorithm>

namespace {

// Feed bodies over 4 MiB are refused, both while downloading and when the body is read.
constexpr qint64 kMaxFeedBytes = 4 * 1024 * 1024;
constexpr int kTransferTimeoutMs = 30000;
// Cap on redirect hops per request; each hop is also vetted by the redirected handler.
constexpr int kMaxRedirects = 5;

// The run of ASCII digits at the start of `part`: "10rc2" gives "10" and "rc2" gives an empty
// string.
QString leadingDigits(const QString &part)
{
    qsizetype n = 0;
    while (n < part.size() && part.at(n) >= u'0' && part.at(n) <= u'9')
        ++n;
    return part.left(n);
}

} // namespace

UpdateCheck::UpdateCheck(QString feedUrl, QString currentVersion, QObject *parent)
    : QObject(parent)
    , m_feedUrl(std::move(feedUrl))
    , m_currentVersion(std::move(currentVersion))
{
}

UpdateCheck::~UpdateCheck()
{
    // m_reply is a QPointer, so it is null once the reply object is gone; aborting here stops a
    // transfer that would outlive this object.
    if (m_reply)
        m_reply->abort();
}

bool UpdateCheck::isAllowedUrl(const QUrl &url)
{
    // A URL with no host is rejected before its scheme is looked at.
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return true;
    // Plain http passes only for the loopback names, compared case-insensitively; any other scheme
    // falls through to false.
    if (scheme == QLatin1String("http")) {
        const QString host = url.host().toLower();
        return host == QLatin1String("127.0.0.1") || host == QLatin1String("::1") || host == QLatin1String("localhost");
    }
    return false;
}

std::optional<QList<quint64>> UpdateCheck::parseVersion(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    QList<quint64> out;
    // Each dot-separated part must begin with a digit: "2.10.1" gives 2, 10, 1, while "1..2" has
    // an empty part and gives nullopt.
    for (const QString &part : trimmed.split(u'.')) {
        const QString digits = leadingDigits(part);
        // More than 18 digits could exceed quint64, so such a component makes the whole text
        // unparsable instead of wrapping.
        if (digits.isEmpty() || digits.size() > 18)
            return std::nullopt;
        out.append(digits.toULongLong());
    }
    return out;
}

std::optional<int> UpdateCheck::compareVersions(const QString &a, const QString &b)
{
    const auto left = parseVersion(a);
    const auto right = parseVersion(b);
    if (!left || !right)
        return std::nullopt;
    // The shorter list counts as zero-padded: "2.10.1" against "2.9" gives 2=2, then 10>9, so 1;
    // "2.3" against "2.3.0" ends with 0=0, so 0.
    const qsizetype n = std::max(left->size(), right->size());
    for (qsizetype i = 0; i < n; ++i) {
        const quint64 x = i < left->size() ? left->at(i) : 0;
        const quint64 y = i < right->size() ? right->at(i) : 0;
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

std::optional<QList<UpdateCheck::Item>> UpdateCheck::parseAppcast(const QByteArray &data)
{
    QXmlStreamReader xml(data);
    QList<Item> items;
    bool sawRoot = false;
    bool inItem = false;
    // Per item: display version, build version, link, enclosure address.
    QString display, build, link, enclosure;

    // Names are matched without their namespace prefix: feeds put the version
    // fields in a namespace of their own, under varying prefixes.
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const QStringView name = xml.name();
            // Only the first start element is taken as the root; if it is not rss, the document is
            // refused at once.
            if (!sawRoot) {
                sawRoot = true;
                if (name != u"rss")
                    return std::nullopt;
                continue;
            }
            // The fields are reset at each item so nothing carries over from the previous one;
            // elements outside an item are skipped.
            if (name == u"item") {
                inItem = true;
                display.clear();
                build.clear();
                link.clear();
                enclosure.clear();
                continue;
            }
            if (!inItem)
                continue;
            if (name == u"enclosure") {
                for (const QXmlStreamAttribute &attr : xml.attributes()) {
                    // An attribute fills a version only while it is empty, and the element forms
                    // below overwrite it, so a version element beats the attribute in either
                    // order.
                    if (attr.name() == u"shortVersionString" && display.isEmpty())
                        display = attr.value().toString().trimmed();
                    else if (attr.name() == u"version" && build.isEmpty())
                        build = attr.value().toString().trimmed();
                    else if (attr.name() == u"url")
                        enclosure = attr.value().toString().trimmed();
                }
            } else if (name == u"shortVersionString") {
                display = xml.readElementText(QXmlStreamReader::SkipChildElements).trimmed();
            } else if (name == u"version") {
                build = xml.readElementText(QXmlStreamReader::SkipChildElements).trimmed();
            } else if (name == u"link") {
                // href is read before readElementText, because reading the text moves past the
                // start element; the first link with text or href is kept, and its text beats
                // href.
                const QString href = xml.attributes().value(QStringLiteral("href")).toString().trimmed();
                const QString text = xml.readElementText(QXmlStreamReader::SkipChildElements).trimmed();
                if (link.isEmpty())
                    link = text.isEmpty() ? href : text;
            }
        } else if (xml.isEndElement() && xml.name() == u"item" && inItem) {
            inItem = false;
            Item item;
            // Display version, else build version; an item may keep an empty version, which finish
            // skips.
            item.version = display.isEmpty() ? build : display;
            // The link is tried before the enclosure; the first non-empty one that parses strictly
            // and passes isAllowedUrl becomes the page, else the page stays empty.
            for (const QString &candidate : {link, enclosure}) {
                const QUrl url(candidate, QUrl::StrictMode);
                if (!candidate.isEmpty() && isAllowedUrl(url)) {
                    item.page = url;
                    break;
                }
            }
            items.append(item);
        }
    }
    // A truncated or malformed document, or one with no element at all, gives nullopt even when
    // items were collected.
    if (xml.hasError() || !sawRoot)
        return std::nullopt;
    return items;
}

QString UpdateCheck::title() const
{
    switch (m_state) {
    case Idle: return {};
    case Checking: return QStringLiteral("Checking for updates…");
    case UpToDate: return QStringLiteral("You're up to date!");
    case UpdateAvailable: return QStringLiteral("A new version of Tidewisp is available!");
    case Failed: return QStringLiteral("Update Error!");
    }
    return {};
}

QString UpdateCheck::message() const
{
    // Idle and Checking have no message text.
    switch (m_state) {
    case Idle:
    case Checking:
        return {};
    case UpToDate:
        return QStringLiteral("Tidewisp %1 is currently the newest version available.").arg(m_currentVersion);
    case UpdateAvailable:
        return QStringLiteral("Tidewisp %1 is now available — you have %2.").arg(m_latestVersion, m_currentVersion);
    case Failed:
        return QStringLiteral("Tidewisp could not check for updates.");
    }
    return {};
}

void UpdateCheck::setState(State state)
{
    // There is no equality test, so reaching the same state again still emits and the views
    // refresh.
    m_state = state;
    emit stateChanged();
}

void UpdateCheck::fail(Failure failure, const QString &networkError)
{
    // m_detail holds the reason shown with Failed; only Network takes its text from the caller.
    switch (failure) {
    case Failure::None: m_detail.clear(); break;
    case Failure::NoFeed: m_detail = QStringLiteral("No update feed is configured."); break;
    case Failure::InsecureFeed: m_detail = QStringLiteral("The update feed does not use a secure (https) address."); break;
    case Failure::Network: m_detail = networkError; break;
    case Failure::Unreadable: m_detail = QStringLiteral("The update feed could not be read."); break;
    case Failure::TooLarge: m_detail = QStringLiteral("The update feed is too large."); break;
    case Failure::NoVersion: m_detail = QStringLiteral("The update feed lists no version."); break;
    }
    setState(Failed);
}

void UpdateCheck::checkForUpdates()
{
    // A second request during a check only raises the dialog again and starts no second transfer.
    if (m_state == Checking) {
        emit presentationRequested();
        return;
    }
    // The last check's results are cleared before the state becomes Checking, so no stale values
    // show.
    m_latestVersion.clear();
    m_downloadPage.clear();
    m_detail.clear();
    m_tooLarge = false;
    m_insecureRedirect = false;
    setState(Checking);
    emit presentationRequested();

    // Problems with the feed address fail synchronously, right after Checking was set, without
    // touching the network.
    const QString trimmed = m_feedUrl.trimmed();
    if (trimmed.isEmpty()) {
        fail(Failure::NoFeed);
        return;
    }
    const QUrl url(trimmed, QUrl::StrictMode);
    if (!isAllowedUrl(url)) {
        fail(Failure::InsecureFeed);
        return;
    }

    // The manager is created on the first check that reaches the network, parented to this object,
    // and then reused.
    if (!m_network)
        m_network = new QNetworkAccessManager(this);
    QNetworkRequest request(url);
    // Under this policy a redirect is followed only once redirectAllowed is emitted on the reply,
    // which the handler below does per hop.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(kMaxRedirects);
    // Skipping the cache makes each check see the feed as it is now.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setTransferTimeout(kTransferTimeoutMs);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Tidewisp/%1").arg(m_currentVersion));

    QNetworkReply *reply = m_network->get(request);
    m_reply = reply;
    // A redirect is followed only to an address the feed itself could have.
    connect(reply, &QNetworkReply::redirected, this, [this, reply](const QUrl &target) {
        if (isAllowedUrl(target)) {
            emit reply->redirectAllowed();
        } else {
            // The flag is set before abort so finish reports an insecure feed and not the error
            // the abort leaves.
            m_insecureRedirect = true;
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::downloadProgress, this, [this, reply](qint64 received, qint64) {
        // received can pass the limit on several signals; the flag makes the abort happen once and
        // later tells finish why it stopped.
        if (received > kMaxFeedBytes && !m_tooLarge) {
            m_tooLarge = true;
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply] { finish(reply); });
}

void UpdateCheck::finish(QNetworkReply *reply)
{
    // Deletion is scheduled before the stale test so replies of cancelled checks are freed too.
    reply->deleteLater();
    if (reply != m_reply)
        return; // a cancelled check
    m_reply = nullptr;

    // The flags are tested before error() because the abort that set them also leaves an error on
    // the reply.
    if (m_tooLarge) {
        fail(Failure::TooLarge);
        return;
    }
    if (m_insecureRedirect) {
        fail(Failure::InsecureFeed);
        return;
    }
    if (reply->error() != QNetworkReply::NoError) {
        fail(Failure::Network, reply->errorString());
        return;
    }
    // Reading one byte past the limit shows an oversize body that no progress signal caught.
    const QByteArray body = reply->read(kMaxFeedBytes + 1);
    if (body.size() > kMaxFeedBytes) {
        fail(Failure::TooLarge);
        return;
    }
    const auto items = parseAppcast(body);
    if (!items) {
        fail(Failure::Unreadable);
        return;
    }
    std::optional<Item> newest;
    // Items whose version does not parse are skipped; only a strictly greater version replaces, so
    // for "1.2", "1.10", "1.10.0" the result is "1.10".
    for (const Item &item : *items) {
        if (!parseVersion(item.version))
            continue;
        if (!newest || compareVersions(item.version, newest->version).value_or(0) > 0)
            newest = item;
    }
    if (!newest) {
        fail(Failure::NoVersion);
        return;
    }
    m_latestVersion = newest->version;
    // An unreadable running version counts as older than anything listed.
    const int order = compareVersions(newest->version, m_currentVersion).value_or(1);
    if (order > 0) {
        // The page is kept only for an available update and may be empty.
        m_downloadPage = newest->page;
        setState(UpdateAvailable);
    } else {
        setState(UpToDate);
    }
}

void UpdateCheck::cancel()
{
    // Only a running check can be cancelled; a finished result stays as it is.
    if (m_state != Checking)
        return;
    // m_reply is cleared before abort, so a finished signal from the abort reaches finish as a
    // cancelled check and is ignored.
    QNetworkReply *reply = m_reply;
    m_reply = nullptr;
    if (reply)
        reply->abort();
    setState(Idle);
}

void UpdateCheck::openDownloadPage() const
{
    // The page is vetted again at open time; without an opener nothing happens.
    if (m_state == UpdateAvailable && isAllowedUrl(m_downloadPage) && m_openUrl)
        m_openUrl(m_downloadPage);
}
