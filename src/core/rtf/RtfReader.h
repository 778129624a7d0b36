#pragma once

#include "RichTextTypes.h"

#include <QByteArray>
#include <QString>
#include <QTextCursor>
#include <QTextDocument>

#include <memory>

// Reads RTF as word processors write it into a QTextDocument: the text with
// its paragraph and character formats, links, pictures and page breaks,
// plus what the file says about the whole document (page set-up, named
// styles, footer). Formats follow the conventions of RichTextTypes.h.
class RtfReader
{
public:
    enum Target {
        ReplaceDocument, // the document is emptied first; the closing paragraph mark adds no block
        InsertAtCursor,  // the text goes in at the cursor, every paragraph mark ends a paragraph
    };

    RtfReader();
    ~RtfReader();

    // 1 on success, 0 on failure with LastError() set (German). On failure
    // the text read up to the fault may stay in the document.
    int read(const QByteArray &rtf, QTextCursor &cursor, Target target);
    int readFile(const QString &path, QTextCursor &cursor, Target target);

    QString LastError() const { return m_lastError; }

    // Of the last read: the page set-up (defaults where the file names none)
    // and whether the file named any of it.
    RichText::PageSetup pageSetup() const { return m_pageSetup; }
    bool hasPageSetup() const { return m_hasPageSetup; }
    const RichText::StyleSheet &styleSheet() const { return m_styleSheet; }
    // The file's footer (\footer or \footerr) as a document of its own, with
    // its page-number field marked; nullptr when the file has none.
    QTextDocument *footer() const { return m_footer.get(); }
    std::unique_ptr<QTextDocument> takeFooter() { return std::move(m_footer); }

    // Files above this size are refused before they are read.
    static constexpr qint64 MaxFileBytes = 256 * 1024 * 1024;

private:
    QString m_lastError;
    RichText::PageSetup m_pageSetup;
    bool m_hasPageSetup = false;
    RichText::StyleSheet m_styleSheet;
    std::unique_ptr<QTextDocument> m_footer;
};
