#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

class cBook;

// The small XML file that ties the uploaded files together and carries the
// order data. Its layout is fixed byte for byte; the order server reads it.
class InfoFile
{
public:
    struct Fields {
        QString Version;        // "1.0.3"
        QDateTime Written;      // local time of writing
        int Style = 0;          // book type 1 to 5
        QString CoverName;      // the first name on the cover
        QString Email;
        QString BookFileName;   // without folder
        QString CoverFileName;  // without folder; "" when there is no cover picture
        QString CoverStyle;     // "hardcover" or "softcover"
    };

    // The fields of book with this program's version and the current time.
    static Fields fieldsOf(const cBook &book, const QString &email, const QString &bookFile,
                           const QString &coverFile, const QString &coverStyle);

    static QByteArray Text(const Fields &fields);

    // The three lines of the cover title for a book type and cover name.
    static void coverLines(int style, const QString &coverName, QString &line1, QString &line2, QString &line3);
};
