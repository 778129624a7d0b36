/*
 * Lists the findings of the check before printing, with a warning icon for severe ones and an
 * information icon for the others, inside the dialog frmPreflight. Each item carries its question
 * number in Qt::UserRole; a double-click on one whose number is above 0 emits questionChosen,
 * which the dialog records in m_chosen before accepting. Schließen and the close box reject
 * without touching m_chosen.
 */
#include "PreflightList.h"

#include "gui/base/DialogFonts.h"
#include "gui/base/WindowPlacement.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

PreflightList::PreflightList(QWidget *parent)
    : QListWidget(parent)
{
    setObjectName(QStringLiteral("lstPreflight"));
    setWordWrap(true);
    setSpacing(3);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    connect(this, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) {
        // A finding without a question holds 0 and is ignored on double-click.
        const int question = item ? item->data(Qt::UserRole).toInt() : 0;
        if (question > 0)
            emit questionChosen(question);
    });
}

void PreflightList::setFindings(const QList<Preflight::Finding> &findings)
{
    // Replaces any earlier items.
    clear();
    const QIcon severe = style()->standardIcon(QStyle::SP_MessageBoxWarning);
    const QIcon advice = style()->standardIcon(QStyle::SP_MessageBoxInformation);
    for (const Preflight::Finding &finding : findings) {
        // Created with the list as parent, so the item is appended in the order of the findings.
        auto *item = new QListWidgetItem(finding.severe ? severe : advice, finding.message(), this);
        item->setData(Qt::UserRole, finding.question);
        if (finding.question > 0)
            item->setToolTip(QStringLiteral("Doppelklick: zu Frage %1 wechseln").arg(finding.question));
    }
}

QString PreflightList::introduction(bool anyFindings)
{
    if (!anyFindings)
        return QStringLiteral("Die Prüfung vor dem Druck hat nichts gefunden, was beim Drucken stört.");
    return QStringLiteral("Bitte sehen Sie sich vor dem Bestellen diese Hinweise an. Mit einem Doppelklick auf einen "
                          "Hinweis zu einer Frage kommen Sie direkt zu dieser Frage.");
}

frmPreflight::frmPreflight(const QList<Preflight::Finding> &findings, QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmPreflight"));
    setWindowTitle(QStringLiteral("Vor dem Druck prüfen"));
    SetWindowIcon(this, false);
    setSizeGripEnabled(true);
    setFont(DialogFonts::arial(11));

    auto *intro = new QLabel(PreflightList::introduction(!findings.isEmpty()), this);
    intro->setObjectName(QStringLiteral("lblPreflight"));
    intro->setWordWrap(true);
    intro->setTextFormat(Qt::PlainText);

    m_list = new PreflightList(this);
    m_list->setFindings(findings);
    // With no findings only the introduction and the button show, and the dialog is made shorter.
    m_list->setVisible(!findings.isEmpty());
    connect(m_list, &PreflightList::questionChosen, this, [this](int question) {
        m_chosen = question;
        // Accepted, so the caller can tell a jump to a question from a plain close.
        accept();
    });

    auto *close = new QPushButton(QStringLiteral("&Schließen"), this);
    close->setObjectName(QStringLiteral("btClose"));
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addWidget(m_list, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close);
    layout->addLayout(buttons);
    // 640 × 140 pixels without findings, 640 × 420 with them; the size grip allows more.
    resize(640, findings.isEmpty() ? 140 : 420);
}
