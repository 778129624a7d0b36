/*
 * Builds the info.xml file of an upload from InfoFile::Fields and checks it byte for byte against
 * stored fixtures, one per data row, covering the cover name, escaping, a missing cover and an
 * out-of-range book type. Each row fills the fields directly and derives the book and cover file
 * names from one fixed base, so the fixtures can hold those names literally. A second test fills
 * the fields from a book through fieldsOf and checks only the program version and the write time.
 */
#include "core/upload/InfoFile.h"
#include "core/upload/UploadPackage.h"

#include "TestSupport.h"
#include "core/base/Dos.h"
#include "core/book/cBook.h"

#include <QTest>

class TestInfoFile : public QObject
{
    Q_OBJECT

    static QString base() { return QStringLiteral("0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0"); }

private slots:
    // Each fixture holds the file the server must receive for these fields.
    void matchesFixture_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("coverName");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("coverImage");
        QTest::addColumn<QString>("coverStyle");
        QTest::addColumn<QDateTime>("written");
        QTest::newRow("oma with cover") << "oma" << 1 << "Erna" << "erna+buch@example.com" << "image-007.jpg"
                                        << "hardcover" << QDateTime(QDate(2026, 3, 7), QTime(9, 5, 3));
        QTest::newRow("du without name, no cover") << "du-without-name" << 5 << "" << "kai@example.org" << ""
                                                   << "softcover" << QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59));
        // The cover name and the address carry "&", "<" and ">", which the fixture holds escaped;
        // the cover image name has no extension.
        QTest::newRow("du with name, texts escaped, cover without extension")
            << "du-with-name-escaped" << 5 << "Jörg & <Bea>" << "a&b@example.com" << "coverbild" << "softcover"
            << QDateTime(QDate(2027, 1, 1), QTime(0, 0, 0));
        // Style 9 lies outside the known types, and the fixture holds whatever the file must carry
        // in that case.
        QTest::newRow("type outside 1 to 5") << "unknown-type" << 9 << "Paul" << "x@example.com" << "" << "hardcover"
                                             << QDateTime(QDate(2028, 2, 29), QTime(13, 7, 9));
    }
    void matchesFixture()
    {
        QFETCH(QString, fixture);
        QFETCH(int, style);
        QFETCH(QString, coverName);
        QFETCH(QString, email);
        QFETCH(QString, coverImage);
        QFETCH(QString, coverStyle);
        QFETCH(QDateTime, written);
        InfoFile::Fields f;
        f.Version = QStringLiteral("1.0.3");
        f.Written = written;
        f.Style = style;
        f.CoverName = coverName;
        f.Email = email;
        f.BookFileName = base() + QStringLiteral("-book.pdf");
        // Without a cover image the cover file name stays a null QString rather than a name
        // derived from the base.
        f.CoverFileName = coverImage.isEmpty() ? QString() : UploadPackage::CoverFileName(base(), coverImage);
        f.CoverStyle = coverStyle;
        QByteArray expected;
        QVERIFY(Dos::FileReadText(TestSupport::fixturePath(QStringLiteral("upload/%1/info.xml").arg(fixture)), expected));
        // Compared as bytes, so encoding and escaping must match the fixture exactly.
        QCOMPARE(InfoFile::Text(f), expected);
    }

    void programVersionAndNow()
    {
        // With the lower bound one second back, a write time held only to whole seconds still
        // falls inside the window.
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        cBook book;
        const InfoFile::Fields f = InfoFile::fieldsOf(book, QStringLiteral("a@example.com"), QString(), QString(),
                                                      QStringLiteral("hardcover"));
        // This is the same version string that every fixture row above is built with.
        QCOMPARE(f.Version, QStringLiteral("1.0.3"));
        QVERIFY(f.Written >= before && f.Written <= QDateTime::currentDateTime());
    }
};

QTEST_GUILESS_MAIN(TestInfoFile)
#include "tst_infofile.moc"
