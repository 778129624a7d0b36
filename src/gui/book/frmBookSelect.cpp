/*
 * Shows a fixed-size list of the other books in the books folder. When an openBackup function is
 * given, it also offers a button that restores a backup as a new book. OK, the default button's
 * Enter and a double-click all go through the accept override, which turns the current row into a
 * folder path in m_book. The restore button sets m_book to the restored folder and marks it as
 * restored. After exec the caller reads Book(), which stays empty after a cancel or with an empty
 * list.
 */
#include "frmBookSelect.h"

#include "core/base/Globals.h"
#include "core/base/Twips.h"
#include "core/book/BookCreation.h"
#include "gui/base/DialogFonts.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

frmBookSelect::frmBookSelect(QWidget *owner, std::function<bool(QWidget *, QString &)> openBackup)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmBookSelect"));
    setWindowTitle(QStringLiteral("Buch auswählen"));
    setFixedSize(Twips::toPixelsX(6630), Twips::toPixelsY(3315));

    auto *box = new QGroupBox(this);
    auto *boxLayout = new QVBoxLayout(box);
    auto *label = new QLabel(QStringLiteral("Wählen Sie ein Buch aus, das Sie öffnen möchten."), box);
    label->setWordWrap(true);
    boxLayout->addWidget(label);

    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("lst"));
    m_list->setFont(DialogFonts::arial(12));
    // A double-click accepts only while a row is current.
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] {
        if (m_list->currentItem())
            accept();
    });

    auto *ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName(QStringLiteral("bt0"));
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("&Abbrechen"), this);
    cancel->setObjectName(QStringLiteral("bt1"));
    cancel->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &frmBookSelect::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    if (openBackup) {
        auto *restore = new QPushButton(QStringLiteral("Sicherung ö&ffnen…"), this);
        restore->setObjectName(QStringLiteral("bt2"));
        restore->setAutoDefault(false);
        // The function is captured by value, so the button works no matter what happens to the
        // caller's copy.
        connect(restore, &QPushButton::clicked, this, [this, openBackup] {
            QString folder;
            // When no backup was restored, the dialog stays open for another choice.
            if (!openBackup(this, folder))
                return;
            m_book = folder;
            m_restored = true;
            // The base accept is called directly: the override would replace the restored folder
            // with the list's current row.
            QDialog::accept();
        });
        buttons->addWidget(restore);
    }
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(box);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);
    fillList();
    m_list->setFocus();
}

void frmBookSelect::fillList()
{
    m_list->addItems(BookCreation::OtherBookNames(Global::BooksPath, Global::BookPath));
    // The first row is made current so OK works at once; with an empty list there is no current
    // row, and OK leaves Book() empty.
    if (m_list->count() > 0)
        m_list->setCurrentRow(0);
}

void frmBookSelect::accept()
{
    if (const QListWidgetItem *item = m_list->currentItem())
        m_book = Global::BooksPath + item->text() + QLatin1Char('/');
    QDialog::accept();
}
