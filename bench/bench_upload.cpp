// Sends a large book file through UploadTransfer to a local server that
// discards what it reads, and reports the time and the peak memory. The
// files are streamed from disk, so the peak must not grow with their size.
//
//   bench_upload [MEGABYTES]   (default 300)

#include "core/upload/UploadTransfer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <cstdio>

namespace {

// Peak resident set of the whole process so far; on Linux getrusage gives ru_maxrss in kilobytes,
// which the report divides by 1024.
long peakKilobytes()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // The argument counts 1 MiB chunks; text that is not a number gives 0 and so an empty book.
    const qint64 megabytes = argc > 1 ? QByteArray(argv[1]).toLongLong() : 300;
    QTemporaryDir dir;
    const QString book = dir.path() + QStringLiteral("/x-book.pdf");
    {
        QFile f(book);
        if (!f.open(QIODevice::WriteOnly))
            return 1;
        // One 1 MiB buffer is refilled and written per round, so writing the test file holds one
        // chunk in memory; 300 rounds give a 300 MiB file.
        QByteArray chunk(1024 * 1024, Qt::Uninitialized);
        for (qint64 i = 0; i < megabytes; ++i) {
            // fillRange counts 32-bit words: 1048576 / 4 = 262144 random values fill the chunk, so
            // no two chunks repeat.
            QRandomGenerator::global()->fillRange(reinterpret_cast<quint32 *>(chunk.data()), chunk.size() / 4);
            f.write(chunk);
        }
    }
    const QString info = dir.path() + QStringLiteral("/x-info.xml");
    {
        QFile f(info);
        if (!f.open(QIODevice::WriteOnly))
            return 1;
        f.write("<info></info>\r\n");
    }

    // Reads the request and throws it away; answers once the body is in.
    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost))
        return 1;
    // Each connection gets its own heap-held header buffer and byte counter, shared by its
    // readyRead handler; a counter of -1 means the header is still arriving.
    QObject::connect(&server, &QTcpServer::newConnection, [&server] {
        QTcpSocket *s = server.nextPendingConnection();
        auto *head = new QByteArray;
        auto *remaining = new qint64(-1);
        QObject::connect(s, &QTcpSocket::readyRead, [s, head, remaining] {
            while (s->bytesAvailable() > 0) {
                if (*remaining < 0) {
                    *head += s->read(4096);
                    // Header bytes are read in 4096-byte steps until the blank line that ends it;
                    // body bytes read along with it stay in head.
                    const qsizetype end = head->indexOf("\r\n\r\n");
                    if (end < 0)
                        continue;
                    // Content-Length is found case-insensitively, and the body bytes already read
                    // with the header are taken off: a length of 10000 with the blank line at 196
                    // in a 4096-byte head leaves 10000 - 3896 = 6104.
                    const qsizetype at = head->toLower().indexOf("content-length:");
                    const qsizetype eol = head->indexOf("\r\n", at);
                    *remaining = head->mid(at + 15, eol - at - 15).trimmed().toLongLong() - (head->size() - end - 4);
                } else {
                    *remaining -= s->read(1024 * 1024).size();
                }
                // The reply goes out only when exactly the stated body has been read; the counter
                // then becomes -2.
                if (*remaining == 0) {
                    const QByteArray body = "<status>ok</status>";
                    s->write("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(body.size())
                             + "\r\nConnection: close\r\n\r\n" + body);
                    s->disconnectFromHost();
                    *remaining = -2;
                }
            }
        });
    });

    // The peak is taken before the transfer, so the report shows what the upload added to it.
    const long before = peakKilobytes();
    QElapsedTimer timer;
    timer.start();
    UploadTransfer transfer;
    transfer.start(UploadTransfer::uploadAddress(QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort()),
                                                 QStringLiteral("0001")),
                   {{QStringLiteral("book"), book}, {QStringLiteral("info"), info}});
    const UploadTransfer::Outcome outcome = transfer.waitForFinished();
    const qint64 ms = timer.elapsed();
    // The rate is megabytes * 1000 / ms: 300 MB in 1500 ms print 200 MB/s; 0 ms prints 0 rather
    // than dividing by zero.
    std::printf("file: %lld MB\noutcome: %s %s\ntime: %lld ms (%.0f MB/s)\npeak memory: %ld MB before, %ld MB after\n",
                megabytes, outcome == UploadTransfer::Done ? "done" : "failed",
                qPrintable(transfer.errorText()), ms, ms > 0 ? megabytes * 1000.0 / ms : 0.0,
                before / 1024, peakKilobytes() / 1024);
    // The exit status is 0 only when the upload outcome is Done.
    return outcome == UploadTransfer::Done ? 0 : 1;
}
