/*
 * Reads RTF bytes into a document through the parser and keeps, after each read, what the file
 * said about the whole document. read clears the results of the previous read, empties the
 * document and pauses undo when replacing it, and runs the parser inside one edit block. readFile
 * loads the file within MaxFileBytes and puts the path before any error.
 */
#include "RtfReader.h"

#include "RtfParser.h"
#include "core/base/Dos.h"

RtfReader::RtfReader() = default;
RtfReader::~RtfReader() = default;

int RtfReader::read(const QByteArray &rtf, QTextCursor &cursor, Target target)
{
    m_lastError.clear();
    m_pageSetup = RichText::PageSetup();
    m_hasPageSetup = false;
    m_styleSheet = RichText::StyleSheet();
    m_footer.reset();

    QTextDocument *document = cursor.document();
    if (!document) {
        m_lastError = QStringLiteral("Kein Dokument zum Lesen der RTF-Datei.");
        return 0;
    }
    const bool whole = target == ReplaceDocument;
    const bool undo = document->isUndoRedoEnabled();
    if (whole) {
        document->clear();
        document->setUndoRedoEnabled(false); // a loaded document starts without history
        // After clear the old cursor position is gone, so a fresh cursor at the start is handed to
        // the parser.
        cursor = QTextCursor(document);
    }

    // One edit block: the layout runs once, and an insert is one undo step.
    cursor.beginEditBlock();
    Rtf::Parser parser(cursor, whole, Rtf::Limits());
    const bool ok = parser.parse(QByteArrayView(rtf));
    cursor.endEditBlock();
    if (whole)
        document->setUndoRedoEnabled(undo);

    // Taken before the error check, so a broken file still yields the set-up, styles and footer
    // read up to the fault.
    m_pageSetup = parser.pageSetup();
    m_hasPageSetup = parser.hasPageSetup();
    m_styleSheet = parser.styleSheet();
    m_footer = parser.takeFooter();
    if (!ok) {
        m_lastError = parser.error();
        return 0;
    }
    return 1;
}

int RtfReader::readFile(const QString &path, QTextCursor &cursor, Target target)
{
    QByteArray bytes;
    if (!Dos::FileReadText(path, bytes, MaxFileBytes)) {
        m_lastError = Dos::DosLastError;
        return 0;
    }
    if (!read(bytes, cursor, target)) {
        m_lastError = path + QStringLiteral(", ") + m_lastError;
        return 0;
    }
    return 1;
}
