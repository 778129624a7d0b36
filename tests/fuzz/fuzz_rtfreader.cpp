// libFuzzer entry for the RTF reader: any bytes must give a result and an
// error text, never a crash, a hang or unbounded memory.
#include "core/rtf/RtfReader.h"

#include <QCoreApplication>
#include <QTextDocument>

#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv); // image plug-ins need an application
    // broken pictures make the image readers warn on every run
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray rtf = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    QTextDocument document;
    QTextCursor cursor(&document);
    RtfReader reader;
    const bool insert = size > 0 && (data[size - 1] & 1);
    const int result = reader.read(rtf, cursor, insert ? RtfReader::InsertAtCursor : RtfReader::ReplaceDocument);
    if (result == 0 && reader.LastError().isEmpty())
        __builtin_trap(); // a failure must say why
    // touch what the reader built, as the layout would
    (void)document.toRawText();
    if (QTextDocument *footer = reader.footer())
        (void)footer->toRawText();
    return 0;
}
