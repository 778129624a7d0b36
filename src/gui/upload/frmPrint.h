#pragma once

#include <QDialog>

class cBook;
class BookPdfExport;
class QLineEdit;
class QRadioButton;

// The order dialog: what happens to the book, the address for the
// publisher's follow-up mail and the binding, then the upload.
class frmPrint : public QDialog
{
    Q_OBJECT

public:
    explicit frmPrint(QWidget *parent = nullptr);

    void Init(cBook *book, BookPdfExport *document);

    // Tests shorten the transfer's time-out through here.
    void setUploadInactivityTimeout(int milliseconds) { m_inactivityTimeout = milliseconds; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Upload();

    cBook *m_book = nullptr;
    BookPdfExport *m_document = nullptr;
    QLineEdit *m_mail = nullptr;
    QRadioButton *m_hardcover = nullptr;
    QWidget *m_link = nullptr;
    int m_inactivityTimeout = 0;
};
