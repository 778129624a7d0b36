/*
 * Runs the upload as one sequence that starts from the event loop the first time the window is
 * shown: address check, writing the package files, a multipart transfer, then the final dialog.
 * Every path ends in endSequence, which records the result and removes the files outside test
 * mode. It then closes the window through a timer. Until then closeEvent and reject refuse to
 * close. Abbrechen acts only while a transfer is running. Progress signals from the transfer
 * update the status label while Transfer waits for the outcome.
 */
#include "frmUpload.h"

#include "core/base/Dos.h"
#include "core/base/Globals.h"
#include "core/base/IniFile.h"
#include "core/base/StrRes.h"
#include "core/base/Twips.h"
#include "core/base/Utilities.h"
#include "core/upload/EmailAddressCheck.h"
#include "core/upload/UploadTransfer.h"
#include "frmFinal.h"
#include "gui/base/GuiUtilities.h"
#include "gui/base/MessageBox.h"
#include "gui/base/WindowPlacement.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

frmUpload::frmUpload(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmUpload"));
    setWindowTitle(QStringLiteral("Buch hochladen"));
    // The fixed size is given in twips and converted separately for each axis.
    setFixedSize(Twips::toPixelsX(4350), Twips::toPixelsY(1620));

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("lbl"));
    m_status->setAlignment(Qt::AlignCenter);
    m_status->setTextFormat(Qt::PlainText);
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(9.75);
    m_status->setFont(f);

    m_cancel = new QPushButton(QStringLiteral("&Abbrechen"), this);
    m_cancel->setObjectName(QStringLiteral("bt1"));
    m_cancel->setAutoDefault(false);
    // Before the transfer exists, or after it has stopped, the button does nothing.
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        if (m_transfer && m_transfer->isRunning())
            m_transfer->cancel();
    });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 14, 12, 14);
    layout->addWidget(m_status, 1);
    layout->addWidget(m_cancel, 0, Qt::AlignHCenter);

    // Loaded once here; Transfer uses the upload server and frmFinal the support details.
    m_publisher = PublisherConfig::load(Global::AppPath);
}

frmUpload::~frmUpload() = default;

void frmUpload::Init(cBook *book, BookPdfExport *document, const QString &address, const QString &coverStyle)
{
    m_book = book;
    m_document = document;
    m_address = address;
    m_coverStyle = coverStyle;
}

void frmUpload::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The zero timer lets the show finish and exec's loop start before the long sequence runs.
    if (!m_ran)
        QTimer::singleShot(0, this, &frmUpload::runSequence);
}

// The window has no close box and Esc does nothing: it ends only when its
// sequence has run to the end.
void frmUpload::closeEvent(QCloseEvent *event)
{
    // Until m_ending is set, every close request is ignored.
    if (!m_ending)
        event->ignore();
}

void frmUpload::reject()
{
    // Esc is swallowed until the sequence is ending, then closes as usual.
    if (m_ending)
        QDialog::reject();
}

void frmUpload::showStatus(const QString &text)
{
    m_status->setText(text);
    // Painting right away makes the text visible even though the following steps do not return to
    // the event loop.
    m_status->repaint();
}

void frmUpload::runSequence()
{
    // The guard stops a second run if the window is shown again and a second timer was queued
    // before the first ran.
    if (m_ran)
        return;
    m_ran = true;
    // Any "beta.txt" in the program folder, whatever it holds, makes this a test upload.
    m_beta = Dos::FileExists(Global::AppPath + QStringLiteral("beta.txt"));
    if (m_beta)
        setWindowTitle(QStringLiteral("BETA - BETA - BETA"));
    // A missing book or document ends with 0 and no message.
    if (!m_book || !m_document || !checkAddress())
        return endSequence(0);
    if (!prepareFiles())
        return endSequence(0);
    // The status starts at 0 percent before anything is sent.
    showStatus(FillPlaceholders(GetMessageText(127), QStringLiteral("0")));
    // In test mode, a No ends with 1 as if done, and the prepared files stay in the chosen folder.
    if (m_beta && ShowMessage(QStringLiteral("BETA: Sollen die Dateien jetzt testweise auf den Server übertragen werden?"),
                            {MessageIcon::None, MessageButtons::YesNo, true}, QString(), this)
                    != MessageAnswer::Yes)
        return endSequence(1);
    Transfer();
}

bool frmUpload::checkAddress()
{
    showStatus(GetMessageText(121));
    // A malformed address is not fatal: OK goes on, while Cancel or closing the box ends the
    // sequence with 0.
    if (!EmailAddressCheck::isValid(m_address)
        && ShowMessage(GetMessageText(122), {MessageIcon::Exclamation, MessageButtons::OkCancel, true}, QString(), this) != MessageAnswer::Ok)
        return false;
    // Kept for the next order even when this upload fails later.
    WriteSetting(QStringLiteral("EMail"), m_address);
    return true;
}

bool frmUpload::prepareFiles()
{
    showStatus(GetMessageText(125));
    QString folder = Global::BookPath;
    // In test mode the user picks the target folder; cancelling the picker ends with 0.
    if (m_beta) {
        folder = Dialogs::GetExistingDirectory(this, QString(), QString());
        if (folder.isEmpty())
            return false;
        folder = Dos::AddBackslash(folder);
    }
    SetHourglass(true);
    const int ok = m_package.prepare(*m_book, *m_document, folder, m_address, m_coverStyle);
    SetHourglass(false);
    // On failure the message names the failed step and the package's last error.
    if (!ok)
        ShowMessage(MessageWithDetail(m_package.failedMessage(), m_package.LastError()), {MessageIcon::Critical}, QString(), this);
    return ok;
}

void frmUpload::Transfer()
{
    // A new reference number is drawn for each transfer; it goes into the upload address and into
    // any failure message.
    m_reference = UploadTransfer::newReferenceNumber();
    // Parented to this window, so it is deleted together with it.
    m_transfer = new UploadTransfer(this);
    if (m_inactivityTimeout > 0)
        m_transfer->setInactivityTimeout(m_inactivityTimeout);
    connect(m_transfer, &UploadTransfer::progress, this, [this](int percent) {
        showStatus(FillPlaceholders(GetMessageText(127), QString::number(percent)));
    });
    // The parts are sent in this order: book, then cover (only if the package has one), then info.
    QList<UploadTransfer::FilePart> parts{{QStringLiteral("book"), m_package.bookFile()}};
    if (!m_package.coverFile().isEmpty())
        parts << UploadTransfer::FilePart{QStringLiteral("coverimage"), m_package.coverFile()};
    parts << UploadTransfer::FilePart{QStringLiteral("info"), m_package.InfoFile()};
    m_transfer->start(UploadTransfer::uploadAddress(m_publisher.UploadServer, m_reference), parts);
    const UploadTransfer::Outcome outcome = m_transfer->waitForFinished();

    // A cancel by the user ends with 2 and no message.
    if (outcome == UploadTransfer::Cancelled)
        return endSequence(2);
    if (outcome != UploadTransfer::Done) {
        ShowMessage(FillPlaceholders(GetMessageText(129), m_transfer->errorText(), m_reference), {MessageIcon::Critical},
                    QString(), this);
        return endSequence(0);
    }
    const QString page = m_transfer->orderPage();
    // An address the browser should not be sent to is treated as none: the
    // book is on the server and the mail will follow.
    if (page.isEmpty() || !UploadTransfer::isOpenableOrderPage(page)) {
        ShowMessage(GetMessageText(128), {MessageIcon::Information}, QString(), this);
        return endSequence(1);
    }
    // Only result 1 opens the page; the wait button and the close box both end the upload with 1.
    frmFinal final(m_publisher, this);
    final.adjustSize();
    CenterWindow(&final, this);
    final.exec();
    if (final.Result() == 1) {
        SetHourglass(true);
        OpenUrl(page);
        SetHourglass(false);
    }
    endSequence(1);
}

void frmUpload::endSequence(int result)
{
    // The timer's lambda reads m_result, so it is stored before the timer is queued.
    m_result = result;
    // A test upload leaves its files in the chosen folder for a look.
    if (!m_beta)
        m_package.removeFiles();
    // From here on closeEvent and reject let the window close.
    m_ending = true;
    // Closed from the event loop, as the window was opened from it.
    QTimer::singleShot(10, this, [this] { done(m_result); });
}
