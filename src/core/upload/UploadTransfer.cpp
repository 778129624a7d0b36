/*
 * Sends the upload files to the order server as one multipart POST and turns the reply into
 * exactly one outcome. start resets all per-run state, builds the body from SendOnceFile parts and
 * posts it. Reply signals then drive onUploadProgress and onReadyRead, which both restart the
 * inactivity timer. Cancel, time-out and an oversized answer set a flag before aborting, so
 * onFinished can tell why the reply ended. It checks the flags, then the network error, then the
 * HTTP status and the answer. finish records the result, drops the reply and emits finished, and
 * waitForFinished can block on that signal in a local event loop.
 */
#include "UploadTransfer.h"

#include "SendOnceFile.h"
#include "core/base/Utilities.h"

#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHttpMultiPart>
#include <QMimeDatabase>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRandomGenerator>

namespace {

// One generic text covers an oversized answer, a status outside 2xx and an answer without the ok
// status.
const QString serverError = QStringLiteral("Server-Error");

// For example, 404 and a description give "404 - " followed by the description.
QString numbered(int number, const QString &description)
{
    return QString::number(number) + QStringLiteral(" - ") + description;
}

}

UploadTransfer::UploadTransfer(QObject *parent)
    : QObject(parent)
    , m_network(new QNetworkAccessManager(this))
{
    // The timer is single-shot and is restarted by every progress or read signal, so it measures
    // silence rather than total time.
    m_inactivity.setSingleShot(true);
    m_inactivity.setInterval(120 * 1000);
    connect(&m_inactivity, &QTimer::timeout, this, [this] {
        // A time-out that arrives after the transfer has ended is ignored.
        if (!isRunning() || !m_reply)
            return;
        // The flag is set before abort because abort delivers finished, and onFinished reads the
        // flag to report a time-out rather than a failed transfer.
        m_timedOut = true;
        m_reply->abort();
    });
}

UploadTransfer::~UploadTransfer()
{
    if (m_reply) {
        // Disconnecting first keeps the finished signal that abort triggers from reaching this
        // object while it is being destroyed.
        m_reply->disconnect(this);
        m_reply->abort();
    }
}

QString UploadTransfer::newReferenceNumber()
{
    // bounded excludes its upper limit, so n is 1 to 9999. It is zero-padded to four digits, so 42
    // gives "0042".
    const int n = int(QRandomGenerator::global()->bounded(1, 10000));
    return QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0'));
}

QUrl UploadTransfer::uploadAddress(const QString &server, const QString &reference)
{
    QString base = server.trimmed();
    // Trailing slashes are removed, so a server given with or without "/" yields the same path
    // without a double slash.
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    QUrl url(base + QStringLiteral("/api/upload/kvendo/") + reference, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // The result is an empty QUrl on failure, and start rejects it as an invalid address.
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return QUrl();
    return url;
}

void UploadTransfer::readAnswer(const QByteArray &answer, bool &ok, QString &orderPage)
{
    // Lower-casing the whole answer makes the tags case-insensitive, and it lower-cases the order
    // page address too.
    const QString text = QString::fromUtf8(answer).toLower();
    ok = text.contains(QLatin1String("<status>ok</status>"));
    orderPage.clear();
    const QLatin1String open("<url>");
    // Only the first "<url>" element is read. For example, "<url> x </url>" gives "x".
    const qsizetype start = text.indexOf(open);
    if (start < 0)
        return;
    const qsizetype contentStart = start + open.size();
    // The closing tag is looked for from the second character of the content
    // on, so "<url></url>" is an empty element and gives no address.
    const qsizetype end = text.indexOf(QLatin1String("</url>"), contentStart + 1);
    if (end < 0)
        return;
    orderPage = text.mid(contentStart, end - contentStart).trimmed();
}

bool UploadTransfer::isOpenableOrderPage(const QString &address)
{
    QString a = address.trimmed();
    if (a.isEmpty())
        return false;
    if (!a.contains(QLatin1String("://")))
        a.prepend(QLatin1String("http://"));
    const QUrl url(a, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // An order page never carries a user name; "http://shop@elsewhere" only
    // serves to disguise where the browser goes.
    return url.isValid() && !url.host().isEmpty() && url.userInfo().isEmpty()
        && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

QByteArray UploadTransfer::formDataFileName(const QString &fileName)
{
    // The cover copy keeps the extension the book file gave its picture, so
    // a quote or a line break could end the header early; they are written
    // as browsers write them in form data.
    QByteArray out;
    // The loop works on UTF-8 bytes, so multi-byte characters pass through unchanged. For example,
    // a"b.jpg becomes a%22b.jpg.
    for (const char c : fileName.toUtf8()) {
        if (c == '"')
            out += "%22";
        else if (c == '\r')
            out += "%0D";
        else if (c == '\n')
            out += "%0A";
        else
            out += c;
    }
    return out;
}

void UploadTransfer::start(const QUrl &url, const QList<FilePart> &parts)
{
    // All per-run state is reset, so one object can carry out several transfers in turn.
    m_outcome = Running;
    m_cancelRequested = m_timedOut = m_answerTooLarge = false;
    m_lastPercent = -1;
    m_answer.clear();
    m_errorText.clear();
    m_orderPage.clear();

    // An invalid address fails at once, so finished is emitted before start returns.
    if (!url.isValid()) {
        finish(Failed, QStringLiteral("Die Adresse des Servers ist ungültig"));
        return;
    }
    auto *body = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    const QMimeDatabase mimeTypes;
    for (const FilePart &p : parts) {
        // Each file is a child of the body. When one cannot be opened, deleting the body also
        // closes and deletes the files opened before it.
        auto *file = new SendOnceFile(p.path, body);
        if (!file->open(QIODevice::ReadOnly)) {
            delete body;
            finish(Failed, QFileInfo(p.path).fileName() + QStringLiteral(": Datei kann nicht gelesen werden"));
            return;
        }
        QHttpPart part;
        // The part header carries the form field name and the bare file name, never the folder.
        part.setRawHeader("Content-Disposition", "form-data; name=\"" + p.name.toUtf8() + "\"; filename=\""
                                                     + formDataFileName(QFileInfo(p.path).fileName()) + '"');
        // The content type is chosen by file extension only, and the file content is not
        // inspected.
        part.setHeader(QNetworkRequest::ContentTypeHeader,
                       mimeTypes.mimeTypeForFile(p.path, QMimeDatabase::MatchExtension).name());
        part.setBodyDevice(file);
        body->append(part);
    }

    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Kvendo/%1").arg(QLatin1String(KVENDO_VERSION)));
    // A redirect would send the book somewhere else; its answer is no "ok" either.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    m_reply = m_network->post(request, body);
    // The body is handed to the reply so it stays alive for the whole send and is deleted along
    // with the reply.
    body->setParent(m_reply);
    connect(m_reply, &QNetworkReply::uploadProgress, this, &UploadTransfer::onUploadProgress);
    connect(m_reply, &QNetworkReply::readyRead, this, &UploadTransfer::onReadyRead);
    connect(m_reply, &QNetworkReply::finished, this, &UploadTransfer::onFinished);
    // The silence count starts with the request. Until the first progress signal, the default 120
    // seconds also covers making the connection.
    m_inactivity.start();
    emit progress(0);
}

void UploadTransfer::cancel()
{
    // Cancel has an effect only while a reply is running, and a second cancel does nothing.
    if (!isRunning() || !m_reply)
        return;
    // The flag is set before abort so that onFinished reports the outcome as cancelled and not as
    // a network error.
    m_cancelRequested = true;
    m_reply->abort();
}

UploadTransfer::Outcome UploadTransfer::waitForFinished()
{
    // A transfer that has already ended, or was never started, returns its outcome without
    // entering a loop.
    if (!isRunning())
        return m_outcome;
    QEventLoop loop;
    // The connection is made before the second check, so a finish between the two checks cannot be
    // missed.
    connect(this, &UploadTransfer::finished, &loop, &QEventLoop::quit);
    // The transfer may have ended while the connection was made.
    if (isRunning())
        loop.exec();
    return m_outcome;
}

void UploadTransfer::onUploadProgress(qint64 sent, qint64 total)
{
    // Any progress counts as activity, even when the total size is still unknown.
    m_inactivity.start();
    if (total <= 0)
        return;
    // The progress signal is emitted only when the whole percent changes, not for every chunk
    // sent.
    const int percent = PercentOf(double(total), double(sent));
    if (percent != m_lastPercent) {
        m_lastPercent = percent;
        emit progress(percent);
    }
}

void UploadTransfer::onReadyRead()
{
    m_inactivity.start();
    if (!m_reply)
        return;
    // At most one byte beyond the limit is stored, which is enough to detect an oversized answer
    // without holding more of it.
    m_answer += m_reply->read(MaxAnswerSize + 1 - m_answer.size());
    if (m_answer.size() > MaxAnswerSize) {
        m_answerTooLarge = true;
        // Aborting ends the reply, and onFinished then reports the flag as a server error.
        m_reply->abort();
    }
}

void UploadTransfer::onFinished()
{
    m_inactivity.stop();
    QNetworkReply *reply = m_reply;
    // Once finish has run, m_reply is null, so a late finished signal from an old reply changes
    // nothing.
    if (!reply || !isRunning())
        return;
    // deleteLater is needed because this slot runs inside the reply's own signal.
    reply->deleteLater();
    // The checks run in priority order: a cancel wins over a time-out, and both win over the error
    // the abort left on the reply.
    if (m_cancelRequested)
        return finish(Cancelled);
    if (m_timedOut)
        return finish(Failed, numbered(QNetworkReply::TimeoutError, QStringLiteral("Der Server antwortet nicht")));
    if (m_answerTooLarge)
        return finish(Failed, serverError);
    if (reply->error() != QNetworkReply::NoError)
        return finish(Failed, describeFailure(reply));
    // Bytes that arrived without a readyRead are read here, again stopping one byte past the
    // limit.
    if (m_answer.size() <= MaxAnswerSize)
        m_answer += reply->read(MaxAnswerSize + 1 - m_answer.size());
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    bool ok = false;
    QString page;
    readAnswer(m_answer, ok, page);
    // Only a plain success with the agreed answer counts; a redirect or an
    // answer the server was not meant to give is a server error.
    if (status < 200 || status > 299 || !ok || m_answer.size() > MaxAnswerSize)
        return finish(Failed, serverError);
    m_orderPage = page;
    finish(Done);
}

void UploadTransfer::finish(Outcome outcome, const QString &error)
{
    // Clearing m_reply makes the later guards in the timer, cancel and onFinished ignore this
    // reply. Listeners see the outcome already set when finished arrives.
    m_outcome = outcome;
    m_errorText = error;
    m_reply = nullptr;
    emit finished();
}

QString UploadTransfer::describeFailure(QNetworkReply *reply)
{
    // A rejecting HTTP status takes precedence over Qt's error code and is reported with its own
    // number.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status >= 400)
        return numbered(status, QStringLiteral("Der Server hat die Übertragung abgelehnt"));
    QNetworkReply::NetworkError e = reply->error();
    // The only request Qt would send again here is the one after the server
    // closed the connection without answering (see SendOnceFile): to the
    // user that is the closed connection, not a failed second attempt.
    if (e == QNetworkReply::ContentReSendError)
        e = QNetworkReply::RemoteHostClosedError;
    QString what;
    switch (e) {
    case QNetworkReply::ConnectionRefusedError: what = QStringLiteral("Der Server ist nicht erreichbar"); break;
    case QNetworkReply::RemoteHostClosedError: what = QStringLiteral("Die Verbindung wurde vom Server getrennt"); break;
    case QNetworkReply::HostNotFoundError: what = QStringLiteral("Der Server wurde nicht gefunden"); break;
    case QNetworkReply::TimeoutError: what = QStringLiteral("Der Server antwortet nicht"); break;
    case QNetworkReply::SslHandshakeFailedError:
        what = QStringLiteral("Die sichere Verbindung zum Server konnte nicht hergestellt werden");
        break;
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
        what = QStringLiteral("Keine Verbindung zum Internet");
        break;
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::ProxyAuthenticationRequiredError:
        what = QStringLiteral("Fehler beim Proxy-Server");
        break;
    case QNetworkReply::ProtocolFailure:
    case QNetworkReply::ProtocolUnknownError:
        what = QStringLiteral("Die Antwort des Servers ist fehlerhaft");
        break;
    default: what = QStringLiteral("Die Übertragung ist fehlgeschlagen"); break;
    }
    // The number shown is that of the Qt error code, after ContentReSendError has been mapped to
    // RemoteHostClosedError.
    return numbered(int(e), what);
}
