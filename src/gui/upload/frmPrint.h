#pragma once

#include "core/render/Preflight.h"

#include <QDialog>

class cBook;
class BookPdfExport;
class PreflightList;
class QLabel;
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
    // The findings of the check before printing, shown above the steps.
    void setFindings(const QList<Preflight::Finding> &findings);
    // The question chosen by a double click on a finding (the dialog then
    // closed without an upload), or 0.
    int ChosenQuestion() const { return m_chosenQuestion; }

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
    QLabel *m_preflightText = nullptr;
    PreflightList *m_preflight = nullptr;
    int m_chosenQuestion = 0;
    int m_inactivityTimeout = 0;
};
