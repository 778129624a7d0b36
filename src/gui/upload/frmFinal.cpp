/*
 * Builds the dialog shown after an upload: instruction labels in a fixed-size vertical layout,
 * then two buttons. Both buttons store their own code in m_result and accept, so the caller reads
 * Result after exec. Closing through the close box rejects and leaves m_result at its initial 0.
 * The support line is assembled from the publisher settings passed in, which are read only in the
 * constructor.
 */
#include "frmFinal.h"

#include "core/upload/PublisherConfig.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Each label gets a numbered object name, wraps its words, and takes the indent as a left contents
// margin.
QLabel *label(QWidget *parent, int index, const QString &text, int indent = 0)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QStringLiteral("lbl%1").arg(index));
    // Publisher settings end up in here; they are shown as they are.
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    l->setContentsMargins(indent, 0, 0, 0);
    return l;
}

}

frmFinal::frmFinal(const PublisherConfig &publisher, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmFinal"));
    setWindowTitle(QStringLiteral("Upload erfolgreich"));
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPointSizeF(9.75);
    setFont(f);

    const QString openCaption = QStringLiteral("Bestellseite im Browser öffnen");
    auto *layout = new QVBoxLayout(this);
    // With a fixed size constraint the dialog takes its layout's size hint and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->setContentsMargins(18, 16, 18, 14);
    layout->setSpacing(4);
    auto *first = label(this, 0, QStringLiteral("Das Buch wurde erfolgreich auf den Server übertragen. An die angegebene "
                                                "Adresse wird in Kürze eine Mail mit Informationen zur weiteren "
                                                "Vorgehensweise geschickt."));
    // A word-wrapped label has no natural width of its own; this fixed width sets the column width
    // that the labels below wrap within.
    first->setFixedWidth(520);
    layout->addWidget(first);
    layout->addSpacing(10);
    layout->addWidget(label(this, 1, QStringLiteral("Wenn Sie wollen, können Sie sich schon jetzt um die weiteren "
                                                    "Schritte kümmern. Gehen Sie dafür folgendermaßen vor:")));
    layout->addSpacing(4);
    const int step = 24, continued = step + 16;
    // The instruction reuses the button caption, so the step always names the button exactly as
    // shown.
    layout->addWidget(label(this, 2, QStringLiteral("1. Klicken Sie \"") + openCaption + QStringLiteral("\"."), step));
    layout->addWidget(label(this, 3, QStringLiteral("2. Melden Sie sich bei Verlano an oder loggen Sie sich ein,"), step));
    layout->addWidget(label(this, 4, QStringLiteral("falls Sie schon registriert sind."), continued));
    layout->addWidget(label(this, 5, QStringLiteral("3. Ihr Buch wird automatisch in Ihrem Konto gespeichert. Von dort"), step));
    layout->addWidget(label(this, 6, QStringLiteral("aus können Sie es jederzeit in beliebiger Auflage bestellen."), continued));
    layout->addSpacing(10);
    // The parts are joined as they stand; with an empty phone note, for example, the line ends in
    // a space before the full stop.
    layout->addWidget(label(this, 7, QStringLiteral("Bei Rückfragen können Sie sich jederzeit sehr gerne bei uns melden unter ")
                                         + publisher.SupportEmail + QStringLiteral(" oder ") + publisher.SupportPhone
                                         + QLatin1Char(' ') + publisher.SupportPhoneNote + QLatin1Char('.')));
    layout->addSpacing(12);

    auto *buttons = new QHBoxLayout;
    auto *open = new QPushButton(openCaption, this);
    open->setObjectName(QStringLiteral("bt0"));
    // As the default button, Open is the one that Enter triggers.
    open->setDefault(true);
    auto *wait = new QPushButton(QStringLiteral("Auf die Mail warten"), this);
    wait->setObjectName(QStringLiteral("bt1"));
    buttons->addStretch();
    buttons->addWidget(open);
    buttons->addWidget(wait);
    layout->addLayout(buttons);
    // Code 1 makes the caller open the order page; code 2 (the wait button) leaves it closed.
    connect(open, &QPushButton::clicked, this, [this] {
        m_result = 1;
        accept();
    });
    connect(wait, &QPushButton::clicked, this, [this] {
        m_result = 2;
        accept();
    });
}
