#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QTextImageFormat>

class QTextDocument;

namespace Rtf {

// The data and sizes of one \pict group while it is read.
class Picture {
public:
    enum Kind { None, Png, Jpeg, Other };

    void setKind(Kind kind) { m_kind = kind; }
    void setGoalWidth(int twips) { m_goalW = twips; }
    void setGoalHeight(int twips) { m_goalH = twips; }
    void setScaleX(int percent) { m_scaleX = percent; }
    void setScaleY(int percent) { m_scaleY = percent; }
    // The size of the shape that holds the picture, for pictures without goal sizes.
    void setFrameSize(int widthTwips, int heightTwips)
    {
        m_frameW = widthTwips;
        m_frameH = heightTwips;
    }

    // Hex digits as they stand in the group; anything else is skipped.
    void appendHex(QByteArrayView text);
    void appendBinary(QByteArrayView bytes);

    // Stores the bytes as a resource of the document and fills format by the
    // picture convention. False for kinds we do not show and for data that is
    // no PNG or JPEG picture; the caller then skips the picture.
    bool store(QTextDocument *document, QTextImageFormat &format) const;

private:
    Kind m_kind = None;
    QByteArray m_data;
    int m_pendingNibble = -1;
    int m_frameW = 0;
    int m_frameH = 0;
    int m_goalW = 0;
    int m_goalH = 0;
    int m_scaleX = 100;
    int m_scaleY = 100;
};

}
