#pragma once

#include "core/richtext/RichTextDocument.h"

#include <QAbstractScrollArea>
#include <QPointer>

namespace RichText {

// The page view of a rich-text document for the print preview: white pages
// with a gap between them, one below the other, drawn by the same page
// painter as the PDF. Zoom in percent; the scroll position is measured in
// twips from the top of the stack of pages at any zoom. It only shows the
// document; editing happens in the continuous editor.
class PageView : public QAbstractScrollArea {
    Q_OBJECT
public:
    enum class ScrollBars { None, Vertical };

    // Handlers of keyDown and keyPress may set cancel to swallow the key.
    struct KeyDown {
        int key = 0;
        Qt::KeyboardModifiers modifiers;
        bool cancel = false;
    };
    struct KeyPress {
        QString text;
        bool cancel = false;
    };

    explicit PageView(QWidget *parent = nullptr);

    void setDocument(RichTextDocument *doc);
    RichTextDocument *document() const { return m_doc; }

    int zoom() const { return m_zoom; }
    void setZoom(int percent);
    int scrollPosition() const;
    void setScrollPosition(int twips);
    ScrollBars scrollBars() const { return m_scrollBars; }
    void setScrollBars(ScrollBars bars);

    // Screen pixels per twip at the current zoom.
    double pixelsPerTwip() const;
    // The field (link) under a point of the viewport: false when there is none.
    bool fieldAt(const QPoint &viewportPos, QString *text, QString *data) const;

signals:
    void fieldClicked(const QString &text, const QString &data);
    void fieldHovered(const QString &text, const QString &data);
    void keyDown(RichText::PageView::KeyDown *event);
    void keyPress(RichText::PageView::KeyPress *event);
    void changed();
    void scrollPositionChanged(int twips);
    void mouseDown(Qt::MouseButton button);
    void error(const QString &description);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void updateScrollBars();
    double stackHeightTwips() const;
    double pageLeftPixels() const;

    QPointer<RichTextDocument> m_doc;
    int m_zoom = 100;
    ScrollBars m_scrollBars = ScrollBars::Vertical;
    bool m_overField = false;
    // The position last set, in twips: the scroll bar holds whole pixels,
    // and reading back what was set must give what was set.
    int m_scrollTwips = -1;
    bool m_settingScroll = false;
};

}
