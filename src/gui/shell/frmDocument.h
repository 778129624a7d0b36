#pragma once

#include <QDialog>

class QFrame;
class QPushButton;
class RichTextEdit;

// A window that shows one of the program's installed documents (the welcome
// text, the help) and opens the mail and web links in it.
class frmDocument : public QDialog
{
    Q_OBJECT
public:
    // What a click on a link does.
    struct LinkTarget {
        enum Kind { None, Mail, Web };
        Kind kind = None;
        QString address; // the mail address, or the web address
    };
    // A link whose text is a mail address opens the mail program; otherwise
    // one whose data holds an http:// or https:// address opens the browser.
    static LinkTarget linkTargetOf(const QString &fieldText, const QString &fieldData);

    // Loads fileName from the program folder; a missing file leaves the
    // window empty.
    void loadDocument(const QString &fileName);
    RichTextEdit *txt() const { return m_txt; }

protected:
    frmDocument(const QString &caption, const QString &buttonText, double widthTwips, double heightTwips, QWidget *owner);
    void resizeEvent(QResizeEvent *event) override;

private:
    void linkClicked(const QString &text, const QString &data);

    QFrame *m_border = nullptr;
    RichTextEdit *m_txt = nullptr;
    QPushButton *m_close = nullptr;
};
