#pragma once

#include <QFile>

// A file that goes out in one upload request only. Qt's HTTP layer sends a
// request a second time on its own when the server closes the connection
// before the first byte of its answer, and rewinds the body for that. A
// server that closed after reading the whole book may well have taken the
// order, and a second copy would be a second order. Once bytes of this file
// have been read it refuses to be rewound: Qt then ends the reply with
// QNetworkReply::ContentReSendError and sends nothing more.
class SendOnceFile : public QFile
{
public:
    using QFile::QFile;

    bool reset() override { return !m_read && QFile::reset(); }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        const qint64 n = QFile::readData(data, maxSize);
        m_read = m_read || n > 0;
        return n;
    }

private:
    bool m_read = false;
};
