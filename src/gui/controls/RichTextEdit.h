#pragma once

#include "core/rtf/RichTextTypes.h"

#include <QCursor>
#include <QTextEdit>

#include <memory>
#include <optional>

class QPaintDevice;

// The rich-text engine's continuous view: one QTextDocument shown without
// pages, its text wrapped at the widget's width. It adds to QTextEdit what
// the answer editor and the help windows rely on: character positions that
// match the plain text, formats for the text inserted next, named paragraph
// styles, a zoom that scales the whole layout, the text height in twips,
// fields (links) that report clicks, keys the host can refuse, and
// suspending screen updates.
class RichTextEdit : public QTextEdit
{
    Q_OBJECT

public:
    enum ScrollBars { NoScrollBars = 0, VerticalScrollBar = 2 };

    explicit RichTextEdit(QWidget *parent = nullptr);
    ~RichTextEdit() override;

    // The whole text without formatting; a line or paragraph break reads as
    // one "\n", so positions in it are the caret positions. Setting it
    // replaces the document; "\r\n", "\r" and "\n" each end a paragraph.
    QString text() const;
    void setText(const QString &text);

    int selStart() const;
    void setSelStart(int position);
    int selLength() const;
    void setSelLength(int length);
    QString selText() const;
    // Inserts at the caret (replacing a selection) in the format set for new
    // text; a new paragraph takes the current paragraph's format.
    void setSelText(const QString &text);

    // For the text inserted next. The alignment is the current paragraph's.
    void setFontName(const QString &family);
    void setFontBold(bool bold);
    void setFontSize(double points);
    void setParagraphAlignment(RichText::Alignment alignment);

    // Named paragraph styles; applying an unknown name does nothing.
    void setParagraphStyles(const RichText::StyleSheet &styles);
    const RichText::StyleSheet &paragraphStyles() const { return m_styles; }
    bool setParagraphStyle(const QString &name);

    int zoom() const { return m_zoom; }
    void setZoom(int percent);
    int scrollBars() const { return m_scrollBars; }
    void setScrollBars(int scrollBars);
    // Vertical scroll position in twips, 0 at the top.
    int scrollPosition() const;
    void setScrollPosition(int twips);
    // Height of the whole formatted text at the current width, in twips,
    // unzoomed.
    int textHeight();

    // While the answer editor accepts only plain text, nothing else can come
    // in through paste or drop.
    void setPlainTextOnly(bool on) { m_plainTextOnly = on; }
    bool plainTextOnly() const { return m_plainTextOnly; }

    // Screen updates, counted: updates resume with the last resume.
    void suspendUpdates();
    void resumeUpdates();
    bool updatesSuspended() const { return m_suspended > 0; }

    // Removes text and formatting, the undo history too.
    void resetContents();
    bool canUndo() const;
    bool canCopy() const;

    // The field (link) at a point of the viewport: its shown text and its
    // data (the address of a link). False where there is none.
    bool fieldAt(const QPoint &viewportPos, QString *text, QString *data) const;

signals:
    void fieldClicked(const QString &text, const QString &data);
    void fieldPointerOver(const QString &text, const QString &data);
    // Setting keyCode or character to 0 refuses the key.
    void keyDown(int &keyCode, Qt::KeyboardModifiers shift);
    void keyPress(int &character);
    void change();
    void scrollPositionChanged(int twips);
    void mouseDown(Qt::MouseButton button, const QPoint &viewportPos);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    double zoomFactor() const { return m_zoom / 100.0; }
    void syncTextWidth();
    void restorePointer();

    RichText::StyleSheet m_styles;
    std::unique_ptr<QPaintDevice> m_zoomDevice;
    int m_zoom = 100;
    int m_scrollBars = VerticalScrollBar;
    int m_suspended = 0;
    bool m_plainTextOnly = false;
    bool m_overField = false;
    std::optional<QCursor> m_linkCursor;
    QString m_pressedField;
    bool m_pressedOnField = false;
};
