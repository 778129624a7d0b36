#pragma once

#include "core/upload/PublisherConfig.h"
#include "core/upload/UploadPackage.h"

#include <QDialog>

class cBook;
class BookPdfExport;
class QLabel;
class QPushButton;
class UploadTransfer;

// The upload window: on its first showing it checks the address, writes
// the three files, sends them and shows the result, then closes itself.
// Result: 0 failed or abandoned, 1 done, 2 cancelled by the user.
class frmUpload : public QDialog
{
    Q_OBJECT

public:
    explicit frmUpload(QWidget *parent = nullptr);
    ~frmUpload() override;

    void Init(cBook *book, BookPdfExport *document, const QString &address, const QString &coverStyle);
    int Result() const { return m_result; }

    // Tests shorten the silence after which a transfer counts as failed.
    void setInactivityTimeout(int milliseconds) { m_inactivityTimeout = milliseconds; }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    void runSequence();
    bool checkAddress();
    bool prepareFiles();
    void Transfer();
    void showStatus(const QString &text);
    void endSequence(int result);

    cBook *m_book = nullptr;
    BookPdfExport *m_document = nullptr;
    QString m_address;
    QString m_coverStyle;
    PublisherConfig m_publisher;
    UploadPackage m_package;
    UploadTransfer *m_transfer = nullptr;
    QLabel *m_status = nullptr;
    QPushButton *m_cancel = nullptr;
    QString m_reference;
    int m_inactivityTimeout = 0;
    int m_result = 0;
    bool m_ran = false;
    bool m_beta = false;
    bool m_ending = false;
};
