/*
 * Builds the order dialog as a grid of four numbered steps with an optional section of findings
 * above it, and starts the upload from the fourth step. The caller calls setFindings and Init
 * before exec. Upload then runs a nested frmUpload on the stored book and rendered document, which
 * this dialog only points to. The dialog accepts after an upload that did not fail. It rejects on
 * Abbrechen or Esc, and also when a finding is chosen, keeping that question for ChosenQuestion.
 */
#include "frmPrint.h"

#include "StepNumber.h"
#include "core/base/Globals.h"
#include "core/base/IniFile.h"
#include "core/base/StrRes.h"
#include "core/base/Utilities.h"
#include "core/upload/PublisherConfig.h"
#include "frmUpload.h"
#include "gui/base/BitmapRes.h"
#include "gui/base/DialogFonts.h"
#include "gui/base/GuiUtilities.h"
#include "gui/base/MessageBox.h"
#include "gui/base/WindowPlacement.h"
#include "gui/render/PreflightList.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The minimum width of the text column in the step grid.
constexpr int textWidth = 470;

// Labels are plain text; wrap is off for the short one-line labels that sit in rows beside other
// widgets.
QLabel *label(QWidget *parent, int index, const QString &text, bool wrap = true)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QStringLiteral("lbl%1").arg(index));
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(wrap);
    return l;
}

}

frmPrint::frmPrint(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmPrint"));
    setWindowTitle(QStringLiteral("Drucken"));
    QFont arial(QStringLiteral("Arial"));
    arial.setPointSize(12);
    setFont(arial);

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(18);
    // The layout is fixed-size, so this minimum width is what the word-wrapped step texts in
    // column 1 wrap to.
    grid->setColumnMinimumWidth(1, textWidth);
    // Column 0 holds numbers 1 to 4 for rows 0 to 3, aligned to the top so a tall text does not
    // move them down.
    for (int i = 0; i < 4; ++i)
        grid->addWidget(new StepNumber(i + 1, this), i, 0, Qt::AlignTop);

    // 1: what happens to the book
    grid->addWidget(label(this, 0, QStringLiteral(
        "Um Ihr persönliches Buch zu drucken, wird dieses auf den Server von Verlano übertragen. Dort können dann "
        "noch die Anzahl der zu druckenden Exemplare, die Zahlungs- und Liefermodalitäten festgelegt werden.")), 0, 1);

    // 2: the address for the follow-up mail
    auto *step2 = new QVBoxLayout;
    step2->addWidget(label(this, 1, QStringLiteral(
        "Nach der Übertragung des Buches auf den Server muss sich noch jemand um die Formalitäten kümmern. Das "
        "können Sie selbst machen oder jemand anderem überlassen (zum Beispiel einem Mitglied Ihrer Familie). Geben "
        "Sie nachfolgend einfach die E-Mail-Adresse der gewünschten Person ein, also entweder Ihre eigene Adresse "
        "oder die der Vertrauensperson. An diese Adresse wird später eine Mail geschickt mit Hinweisen zur weiteren "
        "Vorgehensweise.")));
    auto *mailRow = new QHBoxLayout;
    mailRow->setSpacing(10);
    mailRow->addWidget(label(this, 2, QStringLiteral("Mail für die Rückmeldung:"), false));
    m_mail = new QLineEdit(this);
    m_mail->setObjectName(QStringLiteral("txtMail"));
    m_mail->setMaxLength(250);
    QFont courier(QStringLiteral("Courier New"));
    courier.setPointSize(12);
    m_mail->setFont(courier);
    // Prefilled from the EMail setting that frmUpload writes after its address check, so the last
    // address used comes back.
    m_mail->setText(ReadSetting(QStringLiteral("EMail")));
    // A stretch of 1 gives the field all the row width left beside its caption.
    mailRow->addWidget(m_mail, 1);
    step2->addSpacing(6);
    step2->addLayout(mailRow);
    grid->addLayout(step2, 1, 1);

    // 3: the binding
    auto *step3 = new QVBoxLayout;
    step3->addWidget(label(this, 3, QStringLiteral(
        "Bereits an dieser Stelle können Sie entscheiden, ob Ihr Buch mit einem edlen  Hardcover (feste Bindung) "
        "oder einem etwas preisgünstigeren Softcover ausgestattet werden soll.")));
    auto *linkRow = new QHBoxLayout;
    linkRow->setSpacing(5);
    // This label acts as a link: it has blue text and a cursor from the resources, and this
    // dialog's eventFilter handles its clicks, using m_link to recognise it.
    QLabel *link = label(this, 5, QStringLiteral("Klicken Sie hier"), false);
    QPalette blue = link->palette();
    blue.setColor(QPalette::WindowText, QColor(0, 0, 255));
    link->setPalette(blue);
    link->setCursor(BitmapRes::LoadResCursor(1));
    link->installEventFilter(this);
    m_link = link;
    linkRow->addWidget(link);
    linkRow->addWidget(label(this, 6, QStringLiteral("für weitere Infos zu Ausstattung und Preisen."), false));
    linkRow->addStretch();
    step3->addLayout(linkRow);
    m_hardcover = new QRadioButton(QStringLiteral("Edles Hardcover"), this);
    m_hardcover->setObjectName(QStringLiteral("optCover0"));
    // Hardcover is preselected. Both radio buttons share a parent, so Qt makes them exclusive, and
    // Upload only needs to read m_hardcover.
    m_hardcover->setChecked(true);
    auto *softcover = new QRadioButton(QStringLiteral("Günstiges Softcover"), this);
    softcover->setObjectName(QStringLiteral("optCover1"));
    step3->addSpacing(4);
    step3->addWidget(m_hardcover);
    step3->addWidget(softcover);
    grid->addLayout(step3, 2, 1);

    // 4: the upload
    auto *step4 = new QHBoxLayout;
    step4->addWidget(label(this, 4, QStringLiteral(
        "Wenn Sie eine E-Mail-Adresse für die Rückmeldung eingetragen und sich für ein Cover entschieden haben, kann "
        "das Buch nun auf den Server übertragen werden. ")), 1);
    auto *upload = new QPushButton(QStringLiteral("Buch jetzt auf den Server übertragen"), this);
    upload->setObjectName(QStringLiteral("bt0"));
    // Autodefault is off on this button and on Abbrechen, so Enter, for example in the mail field,
    // neither starts an upload nor closes the dialog.
    upload->setAutoDefault(false);
    step4->addWidget(upload, 0, Qt::AlignVCenter);
    grid->addLayout(step4, 3, 1);
    connect(upload, &QPushButton::clicked, this, &frmPrint::Upload);

    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    auto *cancel = new QPushButton(QStringLiteral("&Abbrechen"), this);
    cancel->setObjectName(QStringLiteral("bt1"));
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject); // Esc does the same

    // What the check before printing found, to be seen before the steps.
    m_preflightText = label(this, 7, QString());
    // Both stay hidden until setFindings decides what to show.
    m_preflightText->setVisible(false);
    m_preflight = new PreflightList(this);
    m_preflight->setFont(DialogFonts::arial(11));
    m_preflight->setFixedHeight(150);
    m_preflight->setVisible(false);
    // Choosing a finding closes the dialog without an upload. OrderBook returns the question, and
    // the main window then opens it.
    connect(m_preflight, &PreflightList::questionChosen, this, [this](int question) {
        m_chosenQuestion = question;
        reject();
    });

    auto *layout = new QVBoxLayout(this);
    // Fixed size lets adjustSize in OrderBook fit the dialog to whichever parts of the findings
    // section setFindings has made visible.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->setContentsMargins(20, 20, 20, 14);
    layout->addWidget(m_preflightText);
    layout->addWidget(m_preflight);
    layout->addSpacing(10);
    layout->addLayout(grid);
    layout->addSpacing(8);
    layout->addWidget(line);
    layout->addWidget(cancel, 0, Qt::AlignRight);
}

void frmPrint::Init(cBook *book, BookPdfExport *document)
{
    m_book = book;
    m_document = document;
}

void frmPrint::setFindings(const QList<Preflight::Finding> &findings)
{
    // The introduction is always shown, worded for the case with or without findings; the list
    // appears only when there are findings.
    m_preflightText->setText(PreflightList::introduction(!findings.isEmpty()));
    m_preflightText->setVisible(true);
    m_preflight->setFindings(findings);
    m_preflight->setVisible(!findings.isEmpty());
}

bool frmPrint::eventFilter(QObject *watched, QEvent *event)
{
    // Only a left-button release on the link is handled here; every other event goes to the base
    // class.
    if (watched == m_link && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        SetHourglass(true);
        // The publisher settings are loaded afresh on each click to get the product page.
        OpenUrl(PublisherConfig::load(Global::AppPath).ProductPage);
        SetHourglass(false);
        // Returning true consumes the release, so the label gets no further handling of it.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frmPrint::Upload()
{
    // Only emptiness is checked here; frmUpload checks the address format.
    const QString address = m_mail->text().trimmed();
    if (address.isEmpty()) {
        ShowMessage(GetMessageText(120), {MessageIcon::Exclamation}, QString(), this);
        return;
    }
    const QString coverStyle = m_hardcover->isChecked() ? QStringLiteral("hardcover") : QStringLiteral("softcover");
    int result = 0;
    {
        frmUpload upload(this);
        // Only a positive value is passed on; 0 keeps frmUpload's own time-out.
        if (m_inactivityTimeout > 0)
            upload.setInactivityTimeout(m_inactivityTimeout);
        CenterWindow(&upload, this);
        upload.Init(m_book, m_document, address, coverStyle);
        upload.exec();
        // A result of 1 (done) or 2 (cancelled) closes this dialog with accept; only 0 keeps it
        // open.
        result = upload.Result();
    }
    // After a failure the dialog stays for another try.
    if (result != 0)
        accept();
}
