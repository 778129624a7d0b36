#pragma once

// What every libFuzzer target here shares: a Qt application for the readers
// that need one, quiet image plug-ins, and a broken promise made a crash so
// that libFuzzer keeps the input.

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv); // image plug-ins need an application
    // broken pictures make the image readers warn on every run
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    return 0;
}

namespace FuzzTarget {

inline QByteArray bytes(const uint8_t *data, size_t size)
{
    return QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
}

inline void check(const QString &failure)
{
    if (failure.isEmpty())
        return;
    std::fprintf(stderr, "broken promise: %s\n", failure.toUtf8().constData());
    std::abort();
}

}
