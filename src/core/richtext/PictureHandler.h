#pragma once

#include <QObject>
#include <QTextObjectInterface>

#include <atomic>

class QTextDocument;

namespace RichText {

// Lays out and draws the pictures of a document. Qt's own image handler
// decodes a picture on first use and keeps the decoded image as the
// document's resource; a book with sixty photos then holds them all decoded.
// This handler sizes pictures from their stored twips and decodes only in
// drawObject, at the resolution the target needs (full resolution for PDF),
// and drops the decoded image afterwards. JPEG photos that a PDF can carry as
// they are are not decoded for it at all (see JpegPassThrough).
class PictureHandler : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)
public:
    explicit PictureHandler(QObject *parent = nullptr);

    // Replaces Qt's image handler of doc's layout with one of these. Sizes
    // follow the layout's paint device, so a continuous editor on the screen
    // can install it too.
    static void install(QTextDocument *doc);

    QSizeF intrinsicSize(QTextDocument *doc, int posInDocument, const QTextFormat &format) override;
    void drawObject(QPainter *painter, const QRectF &rect, QTextDocument *doc, int posInDocument,
                    const QTextFormat &format) override;

    // Size of the picture itself (scaled, without the space above and the
    // offset) and the whole box it takes in the line, in twips.
    static QSizeF pictureSizeTwips(const QTextFormat &format);
    static QSizeF boxSizeTwips(const QTextFormat &format);

    // How many pictures were decoded for drawing since start; tests and the
    // benchmark use it to see that pictures outside a page are not touched.
    static int decodeCount();

private:
    static std::atomic<int> s_decodes;
};

}
