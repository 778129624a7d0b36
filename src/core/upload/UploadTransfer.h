#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

// One upload of the book's files to the order server: a single HTTP POST
// with a multipart/form-data body, one part per file, and the reading of the
// server's short XML answer. Runs on the calling thread's event loop.
//
// A transfer ends in exactly one of three ways: done (the server answered
// "<status>ok</status>", perhaps with the order page address), cancelled
// (cancel() while it ran) or failed (with a German error text). What ended
// it is recorded here, because the network layer reports a user's abort
// and a time-out alike.
class UploadTransfer : public QObject
{
    Q_OBJECT

public:
    enum Outcome { NotStarted, Running, Done, Failed, Cancelled };

    struct FilePart {
        QString name; // the form field: "book", "coverimage", "info"
        QString path; // full path; the part carries the bare file name
    };

    explicit UploadTransfer(QObject *parent = nullptr);
    ~UploadTransfer() override;

    // "0001" to "9999", drawn from the process-wide generator.
    static QString newReferenceNumber();
    // server + "/api/upload/kvendo/" + reference. An invalid URL when server
    // is not an http or https address with a host.
    static QUrl uploadAddress(const QString &server, const QString &reference);
    // Reads the server's answer: ok when the lower-cased answer holds
    // "<status>ok</status>"; orderPage from its "<url>" element, lower-cased
    // and trimmed, "" when there is none.
    static void readAnswer(const QByteArray &answer, bool &ok, QString &orderPage);
    // True when the order page address may be opened in the browser: after
    // the usual "http://" for an address without scheme, an http or https
    // address with a host and without a user name.
    static bool isOpenableOrderPage(const QString &address);
    // The file name as a part header's quoted filename: UTF-8, with '"', CR
    // and LF percent-encoded.
    static QByteArray formDataFileName(const QString &fileName);

    // Silence (nothing sent, nothing received) that ends the transfer as
    // failed. The default leaves the server time to store a large book.
    void setInactivityTimeout(int milliseconds) { m_inactivity.setInterval(milliseconds); }

    // finished() may come before start() returns (a file that cannot be
    // read); waitForFinished() copes with both.
    void start(const QUrl &url, const QList<FilePart> &parts);
    // Ends a running transfer as cancelled; does nothing at other times.
    void cancel();
    // Runs a local event loop until the transfer has ended.
    Outcome waitForFinished();

    Outcome outcome() const { return m_outcome; }
    bool isRunning() const { return m_outcome == Running; }
    QString errorText() const { return m_errorText; }
    QString orderPage() const { return m_orderPage; }

    // Largest answer read; the real one is a few hundred bytes.
    static constexpr qint64 MaxAnswerSize = 1024 * 1024;

signals:
    void progress(int percent);
    void finished();

private:
    void onUploadProgress(qint64 sent, qint64 total);
    void onReadyRead();
    void onFinished();
    void finish(Outcome outcome, const QString &error = QString());
    static QString describeFailure(QNetworkReply *reply);

    QNetworkAccessManager *m_network = nullptr;
    QPointer<QNetworkReply> m_reply;
    QTimer m_inactivity;
    Outcome m_outcome = NotStarted;
    bool m_cancelRequested = false;
    bool m_timedOut = false;
    bool m_answerTooLarge = false;
    int m_lastPercent = -1;
    QByteArray m_answer;
    QString m_errorText;
    QString m_orderPage;
};
