/*
 * Lists the kept copies of one book folder and lets the user pick one to restore. The constructor
 * asks BookVersions for the copies and a summary of each. Every row keeps its copy's file name in
 * its user data, and unreadable copies become disabled rows. selectionChanged keeps the restore
 * button in step with the current row. The overridden accept copies the chosen file name into
 * m_chosen, which chosen() returns after exec; a cancelled dialog leaves it empty.
 */
#include "frmVersions.h"

#include "core/book/BookVersions.h"
#include "gui/base/DialogFonts.h"
#include "gui/base/WindowPlacement.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

frmVersions::frmVersions(const QString &bookFolder, QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmVersions"));
    setWindowTitle(QStringLiteral("Frühere Fassung"));
    SetWindowIcon(this, false);

    auto *text = new QLabel(QStringLiteral(
        "Jeden Tag wird beim ersten Speichern festgehalten, wie das Buch bis dahin aussah. "
        "Wählen Sie den Stand, zu dem Sie zurückkehren möchten.\n\n"
        "Der jetzige Stand geht dabei nicht verloren: Er wird selbst als frühere Fassung aufbewahrt."), this);
    text->setWordWrap(true);
    text->setFont(DialogFonts::arial(11));

    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("lst"));
    m_list->setFont(DialogFonts::arial(11));
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setColumnCount(3);
    m_list->setHeaderLabels({QStringLiteral("Stand vom"), QStringLiteral("Beantwortete Fragen"), QStringLiteral("Fotos")});
    m_list->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_list->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    m_list->header()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    m_list->header()->setStretchLastSection(false);

    const QList<BookVersions::Copy> copies = BookVersions::copies(bookFolder);
    // Walks copies() from last to first, so the rows appear in the reverse of its order.
    for (qsizetype i = copies.size() - 1; i >= 0; --i) {
        const BookVersions::Copy &c = copies.at(i);
        const BookVersions::Summary s = BookVersions::describe(bookFolder, c);
        // The time the state was written; the day of the copy's name when
        // the file time says nothing (a copy made on a later day is named
        // by that day, never by an earlier one).
        const QString when = s.saved.isValid() && s.saved.date() <= c.day
            ? s.saved.toString(QStringLiteral("dd.MM.yyyy, HH:mm")) + QStringLiteral(" Uhr")
            : c.day.toString(QStringLiteral("dd.MM.yyyy"));
        auto *item = new QTreeWidgetItem(m_list);
        item->setText(0, when);
        // The file name rides in column 0's UserRole so accept() can hand back exactly this copy's
        // name, whatever the shown text says.
        item->setData(0, Qt::UserRole, c.fileName);
        if (s.readable) {
            item->setText(1, QString::number(s.answered));
            item->setText(2, QString::number(s.photos));
        } else {
            item->setText(1, QStringLiteral("nicht lesbar"));
            // A disabled row cannot be chosen: the double-click handler, selectionChanged and
            // accept all refuse it.
            item->setDisabled(true);
        }
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    }
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, &frmVersions::selectionChanged);
    // A double-click on an enabled row goes through the overridden accept(), which reads the
    // current item, the one just clicked.
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) {
        if (item && !item->isDisabled())
            accept();
    });

    m_restore = new QPushButton(QStringLiteral("&Wiederherstellen"), this);
    m_restore->setObjectName(QStringLiteral("btRestore"));
    m_restore->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("&Abbrechen"), this);
    cancel->setObjectName(QStringLiteral("btCancel"));
    cancel->setAutoDefault(false);
    connect(m_restore, &QPushButton::clicked, this, &frmVersions::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_restore);
    buttons->addWidget(cancel);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);
    resize(560, 420);

    // Makes the first enabled row current, the top usable one; with no rows, or only unreadable
    // ones, nothing is current and the restore button stays off.
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        if (!m_list->topLevelItem(i)->isDisabled()) {
            m_list->setCurrentItem(m_list->topLevelItem(i));
            break;
        }
    }
    // Called directly because with no row made current no selection signal fires, and the button
    // would keep its enabled default.
    selectionChanged();
    m_list->setFocus();
}

// Counts every row, unreadable ones included; 0 when the book has no kept copies.
int frmVersions::count() const
{
    return m_list->topLevelItemCount();
}

void frmVersions::selectionChanged()
{
    const QTreeWidgetItem *item = m_list->currentItem();
    // A row can stay current after it has been deselected, so the button also needs the row to be
    // selected.
    m_restore->setEnabled(item && !item->isDisabled() && item->isSelected());
}

// Reached from the restore button and double-clicks; with no usable current row it returns without
// closing, so m_chosen stays "" and the dialog stays open.
void frmVersions::accept()
{
    const QTreeWidgetItem *item = m_list->currentItem();
    if (!item || item->isDisabled())
        return;
    m_chosen = item->data(0, Qt::UserRole).toString();
    QDialog::accept();
}
