#pragma once

#include <QByteArray>
#include <QHash>
#include <QTcpServer>
#include <QTcpSocket>

// A one-file HTTP server on 127.0.0.1 that answers every request with the
// same status, headers and body.
class FeedServer
{
public:
    FeedServer()
    {
        // Port 0 takes any free port, and url reads back the one chosen.
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    m_pending[socket] += socket->readAll();
                    // Reads pile up per socket until the blank line that ends the headers; any
                    // request body is ignored.
                    if (!m_pending[socket].contains("\r\n\r\n"))
                        return;
                    m_pending.remove(socket);
                    // Counts complete requests, so a test can check how often the feed was
                    // fetched.
                    ++requests;
                    QByteArray head = "HTTP/1.1 " + status + "\r\nContent-Type: application/rss+xml\r\nConnection: close\r\n";
                    head += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
                    if (!location.isEmpty())
                        head += "Location: " + location + "\r\n";
                    socket->write(head + "\r\n" + body);
                    socket->disconnectFromHost();
                });
            }
        });
    }

    QString url() const { return QStringLiteral("http://127.0.0.1:%1/appcast.xml").arg(m_server.serverPort()); }

    QByteArray status = "200 OK";
    QByteArray location;
    QByteArray body;
    int requests = 0;

private:
    QTcpServer m_server;
    QHash<QTcpSocket *, QByteArray> m_pending;
};

inline QByteArray appcast(const QByteArray &items)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
           "<rss version=\"2.0\" xmlns:up=\"http://example.com/xml-namespaces/updates\">"
           "<channel><title>Tidewisp</title><link>https://example.com/</link>" + items + "</channel></rss>";
}
