/*
 * Builds a fixed-size dialog with five book-type options, a first-name field and OK/Abbrechen.
 * Both buttons go through finish, which records 1 or 2 for Result() and closes the dialog. The
 * caller reads Style() and Vorname() after exec returns. Enter is swallowed and Escape is routed
 * through Abbrechen, so only pressing OK itself gives result 1.
 */
#include "frmBookNew.h"

#include "core/base/Twips.h"
#include "core/book/BookCreation.h"
#include "core/book/cBook.h"
#include "gui/base/DialogFonts.h"

#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

frmBookNew::frmBookNew(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmBookNew"));
    setWindowTitle(QStringLiteral("Neues Buch erstellen"));
    setFixedSize(Twips::toPixelsX(6645), Twips::toPixelsY(5745));

    auto *box = new QGroupBox(this);
    auto *boxLayout = new QVBoxLayout(box);
    auto *explanation = new QLabel(QStringLiteral("Wählen Sie ein Buch aus, das Sie erstellen möchten und geben Sie Ihren Vornamen an. "
                                                  "Sie können später jederzeit weitere Bücher erstellen."), box);
    explanation->setObjectName(QStringLiteral("lbl1"));
    explanation->setWordWrap(true);
    explanation->setFont(DialogFonts::arial(12));
    boxLayout->addWidget(explanation);

    auto *options = new QVBoxLayout;
    options->setSpacing(6);
    // Each option stores its type number, 1 to 5, in the "type" property, which Style reads back,
    // so the caption and the number can't drift apart.
    for (int i = 0; i < 5; ++i) {
        m_opt[i] = new QRadioButton(optionText(i + 1), this);
        m_opt[i]->setObjectName(QStringLiteral("opt%1").arg(i));
        m_opt[i]->setFont(DialogFonts::arial(12));
        m_opt[i]->setProperty("type", i + 1);
        options->addWidget(m_opt[i]);
    }
    // Radio buttons with the same parent are auto-exclusive, so once the first is checked exactly
    // one stays checked, and Style returns 1 unless the user picks another.
    m_opt[0]->setChecked(true);

    auto *label = new QLabel(QStringLiteral("Vorname"), this);
    label->setObjectName(QStringLiteral("lbl0"));
    label->setFont(DialogFonts::sansSerif());
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("txtName"));
    m_name->setFont(DialogFonts::arial(12));
    // The field takes no more than BookCreation::MaxFirstNameLength characters, so the limit is
    // enforced while the user types.
    m_name->setMaxLength(BookCreation::MaxFirstNameLength);
    label->setBuddy(m_name);
    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(label);
    nameRow->addWidget(m_name, 1);

    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    m_ok = new QPushButton(QStringLiteral("&OK"), this);
    m_ok->setObjectName(QStringLiteral("bt0"));
    m_cancel = new QPushButton(QStringLiteral("&Abbrechen"), this);
    m_cancel->setObjectName(QStringLiteral("bt1"));
    // Neither button is the default: Enter in the name field must not create a book.
    m_ok->setAutoDefault(false);
    m_cancel->setAutoDefault(false);
    // Both buttons pass their code through finish, so Result() is already set when exec returns.
    connect(m_ok, &QPushButton::clicked, this, [this] { finish(1); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { finish(2); });
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(box);
    layout->addSpacing(4);
    layout->addLayout(options);
    layout->addSpacing(12);
    layout->addLayout(nameRow);
    layout->addStretch(1);
    layout->addWidget(line);
    layout->addLayout(buttons);
    // Focus starts in the name field, so the user can type the name at once.
    m_name->setFocus();
}

QString frmBookNew::optionText(int type)
{
    // The caption is the type's name from BookTypeName, with a leading blank and a fixed suffix.
    return QLatin1Char(' ') + BookTypeName(type) + QStringLiteral(", kvendo ");
}

int frmBookNew::Style() const
{
    // The options are checked in order and the first checked one wins; 0 is returned only if none
    // is checked.
    for (QRadioButton *o : m_opt) {
        if (o->isChecked())
            return o->property("type").toInt();
    }
    return 0;
}

QString frmBookNew::Vorname() const
{
    return m_name->text().trimmed();
}

void frmBookNew::keyPressEvent(QKeyEvent *event)
{
    // Escape without modifiers clicks Abbrechen, so Result() becomes 2 instead of the 0 that
    // QDialog's own reject would leave.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        m_cancel->click();
        return;
    }
    // Enter has no default button to press here.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return;
    // Every other key gets QDialog's usual handling.
    QDialog::keyPressEvent(event);
}

void frmBookNew::finish(int result)
{
    // The code is stored before done, because done ends exec and the caller reads Result() right
    // after it. The close box bypasses finish and leaves 0.
    m_result = result;
    done(result);
}
