/*
 * Builds the "Buch sichern" dialog: a text on what a backup holds, a check box for taking the
 * earlier versions along, and Sichern/Abbrechen buttons. The caller runs it and, after it is
 * accepted, reads withVersions() for the choice. The dialog's size is fixed to what its layout
 * asks for.
 */
#include "frmBackup.h"

#include "gui/base/DialogFonts.h"
#include "gui/base/WindowPlacement.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

frmBackup::frmBackup(int versionCount, QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmBackup"));
    setWindowTitle(QStringLiteral("Buch sichern"));
    SetWindowIcon(this, false);

    auto *text = new QLabel(QStringLiteral(
        "Die Sicherung fasst Ihr ganzes Buch in einer einzigen Datei zusammen: alle Antworten, Fotos und das Cover.\n\n"
        "Speichern Sie die Datei an einem sicheren Ort, zum Beispiel auf einem USB-Stick. "
        "Mit „Sicherung öffnen…“ wird daraus jederzeit wieder ein Buch, auch auf einem anderen Computer."), this);
    text->setObjectName(QStringLiteral("lbl"));
    text->setWordWrap(true);
    text->setFont(DialogFonts::arial(11));

    m_withVersions = new QCheckBox(QStringLiteral("mit früheren Fassungen"), this);
    m_withVersions->setObjectName(QStringLiteral("chkVersions"));
    m_withVersions->setFont(DialogFonts::arial(11));
    // With no kept versions the user cannot tick the box, so withVersions() stays false, and the
    // note below explains why instead of warning about the size.
    m_withVersions->setEnabled(versionCount > 0);
    auto *versionsNote = new QLabel(versionCount > 0
            ? QStringLiteral("Die Datei wird damit größer. Ohne sie enthält die Sicherung nur den jetzigen Stand.")
            : QStringLiteral("Von diesem Buch gibt es noch keine früheren Fassungen."), this);
    versionsNote->setWordWrap(true);
    versionsNote->setIndent(22);

    auto *ok = new QPushButton(QStringLiteral("&Sichern…"), this);
    ok->setObjectName(QStringLiteral("btOK"));
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("&Abbrechen"), this);
    cancel->setObjectName(QStringLiteral("btCancel"));
    // Without this the focused Abbrechen button could become the default, and Enter would no
    // longer mean "Sichern…".
    cancel->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addSpacing(8);
    layout->addWidget(m_withVersions);
    layout->addWidget(versionsNote);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    // A wrapped text needs its width fixed before the height can follow it.
    text->setFixedWidth(440);
    versionsNote->setFixedWidth(440);
    // SetFixedSize gives the dialog its layout's size hint and keeps it from being resized; with
    // the 440-pixel widths above, the wrapped labels get their heights from that width.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    ok->setFocus();
}

// Read after exec(); the state of the box the user left, unchanged by cancelling.
bool frmBackup::withVersions() const
{
    return m_withVersions->isChecked();
}
