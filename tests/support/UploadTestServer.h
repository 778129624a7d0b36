#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

#include <memory>

// A small HTTP server on 127.0.0.1 for the upload tests. It reads one POST,
// takes its multipart/form-data body apart strictly (any deviation is
// recorded in error and answered with 400) and answers as the test says.
class UploadTestServer
{
public:
    enum Mode {
        Answer,  // status and body as set
        Drop,    // reset the connection without answering
        Silent,  // read the request and never answer
        Close,   // read the whole request, then close the connection in the
                 // ordinary way without a byte of answer
    };

    struct Part {
        QByteArray name, fileName, contentType, data;
    };

    Mode mode = Answer;
    int status = 200;
    QByteArray body = "<answer><status>ok</status></answer>";

    // What came in. requests counts every request read to its end, over all
    // connections; connections counts every connection the client opened,
    // so a request sent again shows up even when it never got to its end.
    int requests = 0;
    int connections = 0;
    QByteArray method, path;
    QMap<QByteArray, QByteArray> headers; // names in lower case
    QList<Part> parts;
    QString error;

    bool listen()
    {
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket *s = m_server.nextPendingConnection()) {
                ++connections;
                m_sockets << s;
                // Each connection reads into a buffer of its own, gone with
                // it: a half request never becomes the start of another's.
                auto buffer = std::make_shared<QByteArray>();
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s, buffer] { onData(s, *buffer); });
                QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
        return m_server.listen(QHostAddress::LocalHost);
    }
    QString baseAddress() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }
    // A port on which nobody listens once this server is closed.
    quint16 port() const { return m_server.serverPort(); }
    void close() { m_server.close(); }

    const Part *part(const QByteArray &name) const
    {
        for (const Part &p : parts)
            if (p.name == name)
                return &p;
        return nullptr;
    }

private:
    void onData(QTcpSocket *s, QByteArray &buf)
    {
        buf += s->readAll();
        const qsizetype headEnd = buf.indexOf("\r\n\r\n");
        if (headEnd < 0)
            return;
        const QList<QByteArray> lines = buf.left(headEnd).split('\n');
        QMap<QByteArray, QByteArray> h;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines.at(i).trimmed();
            const qsizetype colon = line.indexOf(':');
            if (colon > 0)
                h.insert(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
        }
        const qsizetype length = h.value("content-length").toLongLong();
        if (buf.size() < headEnd + 4 + length)
            return;
        ++requests;
        const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
        method = requestLine.value(0);
        path = requestLine.value(1);
        headers = h;
        parseMultipart(buf.mid(headEnd + 4, length));
        buf.clear();
        if (mode == Drop) {
            s->abort();
            return;
        }
        if (mode == Silent)
            return;
        if (mode == Close) {
            s->disconnectFromHost();
            return;
        }
        const int code = error.isEmpty() ? status : 400;
        QByteArray out = "HTTP/1.1 " + QByteArray::number(code) + " X\r\nContent-Type: text/xml\r\nContent-Length: "
            + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
        s->write(out);
        s->disconnectFromHost();
    }

    void parseMultipart(const QByteArray &data)
    {
        parts.clear();
        const QByteArray type = headers.value("content-type");
        const QByteArray marker = "boundary=";
        const qsizetype b = type.indexOf(marker);
        if (!type.startsWith("multipart/form-data") || b < 0)
            return fail("not multipart/form-data: " + type);
        QByteArray boundary = type.mid(b + marker.size());
        if (boundary.startsWith('"'))
            boundary = boundary.mid(1, boundary.size() - 2);
        const QByteArray delimiter = "--" + boundary;
        if (!data.startsWith(delimiter + "\r\n"))
            return fail("body does not start with the boundary");
        qsizetype pos = delimiter.size() + 2;
        for (;;) {
            const qsizetype next = data.indexOf("\r\n" + delimiter, pos);
            if (next < 0)
                return fail("part without closing boundary");
            const QByteArray raw = data.mid(pos, next - pos);
            const qsizetype headEnd = raw.indexOf("\r\n\r\n");
            if (headEnd < 0)
                return fail("part without headers");
            Part p;
            for (const QByteArray &line : raw.left(headEnd).split('\n')) {
                const QByteArray l = line.trimmed();
                if (l.toLower().startsWith("content-disposition:")) {
                    const QByteArray v = l.mid(20).trimmed();
                    if (!v.startsWith("form-data;"))
                        return fail("disposition is not form-data");
                    p.name = quoted(v, "name=\"");
                    p.fileName = quoted(v, "filename=\"");
                } else if (l.toLower().startsWith("content-type:")) {
                    p.contentType = l.mid(13).trimmed();
                }
            }
            if (p.name.isEmpty())
                return fail("part without name");
            p.data = raw.mid(headEnd + 4);
            parts << p;
            pos = next + 2 + delimiter.size();
            if (data.mid(pos, 2) == "--") {
                const QByteArray rest = data.mid(pos + 2);
                if (!rest.isEmpty() && rest != "\r\n")
                    return fail("data after the closing boundary");
                return;
            }
            if (data.mid(pos, 2) != "\r\n")
                return fail("boundary not followed by a line end");
            pos += 2;
        }
    }

    static QByteArray quoted(const QByteArray &v, const QByteArray &key)
    {
        qsizetype at = -1;
        // "name=" must not match inside "filename=".
        for (qsizetype from = 0; (at = v.indexOf(key, from)) >= 0; from = at + 1)
            if (at == 0 || v.at(at - 1) == ' ' || v.at(at - 1) == ';')
                break;
        if (at < 0)
            return QByteArray();
        const qsizetype start = at + key.size();
        const qsizetype end = v.indexOf('"', start);
        return end < 0 ? QByteArray() : v.mid(start, end - start);
    }

    void fail(const QByteArray &why) { error = QString::fromUtf8(why); }

    QTcpServer m_server;
    QList<QPointer<QTcpSocket>> m_sockets;
};
