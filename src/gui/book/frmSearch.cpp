/*
 * Looks up a phrase in a cBook through a BookSearch and lists the hits in three columns: entry
 * number, chapter and a context line. Init must come first: it creates the BookSearch, builds the
 * chapter name of every entry, puts the phrase into the field without a signal, searches once and
 * may select the hit after an earlier one. Each later edit of the field runs search again, which
 * rebuilds m_hits and the rows in the same order, so a row's position is its index in m_hits.
 * Enter in the field or list, a double-click or the Go button all lead to choose, which stores
 * that index and accepts. The caller then reads Result and Phrase. HitDelegate paints the context
 * column from two offsets that search stores on each row.
 */
#include "frmSearch.h"

#include "frmList.h"
#include "core/book/cBook.h"
#include "gui/base/DialogFonts.h"
#include "gui/base/WindowPlacement.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Draws the context line with the found words in bold on a light marker
// colour, as a highlighter pen would mark them on paper.
class HitDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The style draws the background, selection and focus with the text cleared; the text is then
    // drawn by hand in three runs: before the hit, the hit, and after it.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem opt(option);
        initStyleOption(&opt, index);
        const QString text = opt.text;
        // Without clearing, the style would draw the plain text under the hand-drawn runs.
        opt.text.clear();
        QStyle *style = opt.widget ? opt.widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);

        // Both offsets are clamped so left and mid stay inside the text. Example: a 40-character
        // line with start 38 and length 5 gives length 2.
        const int start = qBound(0, index.data(frmSearch::HitStartRole).toInt(), int(text.size()));
        const int length = qBound(0, index.data(frmSearch::HitLengthRole).toInt(), int(text.size()) - start);
        // The text rectangle is inset by 3 pixels on each side, and the clip keeps long context
        // lines from running past the column.
        const QRect r = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, opt.widget).adjusted(3, 0, -3, 0);
        const bool selected = opt.state & QStyle::State_Selected;
        const QColor ink = opt.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
        QFont bold = opt.font;
        bold.setBold(true);

        painter->save();
        painter->setClipRect(r);
        int x = r.left();
        // Each run is drawn at x, and x then moves on by the run's width, so the bold run and the
        // rest join without gaps. In a selected row the marker fill is left out and the
        // selection's text colour is used.
        const auto part = [&](const QString &s, const QFont &font, bool marked) {
            const QFontMetrics fm(font);
            const int w = fm.horizontalAdvance(s);
            if (marked && !selected)
                painter->fillRect(QRect(x, r.top() + 1, w, r.height() - 2), QColor(0xff, 0xe8, 0x80));
            painter->setFont(font);
            painter->setPen(marked && !selected ? QColor(Qt::black) : ink);
            painter->drawText(QRect(x, r.top(), w + 1, r.height()), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, s);
            x += w;
        };
        part(text.left(start), opt.font, false);
        part(text.mid(start, length), bold, true);
        part(text.mid(start + length), opt.font, false);
        painter->restore();
    }
};

// With more set, n is the capped number of listed hits and fills both %1 places.
QString hitCount(int n, bool more)
{
    if (more)
        return QStringLiteral("Mehr als %1 Treffer; die ersten %1 stehen in der Liste. Ein genaueres Suchwort findet weniger.")
            .arg(n);
    if (n == 0)
        return QStringLiteral("Kein Treffer.");
    return QStringLiteral("%1 Treffer").arg(n);
}

// Orders hits by entry number, then field, then start. It is true when a is at or before b, so
// Init can skip every hit up to and including the earlier one.
bool sameOrBefore(const SearchHit &a, const SearchHit &b)
{
    if (a.index != b.index)
        return a.index < b.index;
    if (a.field != b.field)
        return a.field < b.field;
    return a.start <= b.start;
}

}

frmSearch::frmSearch(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmSearch"));
    setWindowTitle(QStringLiteral("Suchen"));
    SetWindowIcon(this, false);

    auto *label = new QLabel(QStringLiteral("&Suchen nach:"), this);
    label->setFont(DialogFonts::arial(11));
    m_field = new QLineEdit(this);
    m_field->setObjectName(QStringLiteral("txtSearch"));
    m_field->setFont(DialogFonts::arial(12));
    m_field->setMaxLength(200);
    m_field->setClearButtonEnabled(true);
    m_field->setPlaceholderText(QStringLiteral("ein Wort oder mehrere, z. B. Großmutter"));
    label->setBuddy(m_field);
    // The dialog filters key presses of both the field and the list, which lets Enter and Down be
    // handled there.
    m_field->installEventFilter(this);
    auto *fieldRow = new QHBoxLayout;
    fieldRow->addWidget(label);
    fieldRow->addWidget(m_field, 1);

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("lblStatus"));
    m_status->setFont(DialogFonts::arial(10));
    m_status->setWordWrap(true);

    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("lstHits"));
    m_list->setColumnCount(3);
    m_list->setHeaderLabels({QStringLiteral("Frage"), QStringLiteral("Kapitel"), QStringLiteral("Fundstelle")});
    m_list->setFont(DialogFonts::arial(11));
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setAllColumnsShowFocus(true);
    // Only the context column uses the marker delegate; the other columns are painted by default.
    m_list->setItemDelegateForColumn(ContextColumn, new HitDelegate(m_list));
    m_list->header()->setStretchLastSection(true);
    // The number column fits its contents, the chapter column starts at 170 pixels and can be
    // resized, and the context column takes the rest.
    m_list->header()->setSectionResizeMode(NumberColumn, QHeaderView::ResizeToContents);
    m_list->header()->setSectionResizeMode(ChapterColumn, QHeaderView::Interactive);
    m_list->header()->resizeSection(ChapterColumn, 170);
    m_list->installEventFilter(this);
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, &frmSearch::rowActivated);

    m_go = new QPushButton(QStringLiteral("&Gehe zur Fundstelle"), this);
    m_go->setObjectName(QStringLiteral("cmdGo"));
    m_close = new QPushButton(QStringLiteral("S&chließen"), this);
    m_close->setObjectName(QStringLiteral("cmdClose"));
    // Enter is handled by the field and the list themselves.
    m_go->setAutoDefault(false);
    m_close->setAutoDefault(false);
    connect(m_go, &QPushButton::clicked, this, &frmSearch::choose);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_go);
    buttons->addWidget(m_close);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fieldRow);
    layout->addWidget(m_status);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);

    // Every keystroke searches again. Init blocks this signal while it sets the text, so its own
    // search runs only once.
    connect(m_field, &QLineEdit::textChanged, this, &frmSearch::search);
    resize(760, 480);
    setMinimumSize(480, 300);
    m_field->setFocus();
}

frmSearch::~frmSearch() = default;

void frmSearch::Init(const cBook &book, const QString &phrase, const SearchHit &after)
{
    m_book = &book;
    // Each Init replaces the BookSearch; the unique_ptr releases the previous one.
    m_search = std::make_unique<BookSearch>(book);
    m_chapters.clear();
    m_chapters.reserve(book.ContentCount());
    QString chapter;
    // Entries are numbered from 1. A chapter name carries forward to the following entries until
    // the next titled entry, and entries before the first title get an empty name. Line breaks
    // become spaces so the name fits a single row.
    for (int i = 1; i <= book.ContentCount(); ++i) {
        cContent *e = nullptr;
        if (book.GetContent(i, e) && e && !e->ChapterTitle.isEmpty())
            chapter = frmList::chapterText(e->ChapterTitle, e->Style).replace(QLatin1Char('\n'), QLatin1Char(' '));
        m_chapters.append(chapter);
    }
    {
        const QSignalBlocker quiet(m_field);
        m_field->setText(phrase);
    }
    // Selecting all lets the first key typed replace the earlier phrase.
    m_field->selectAll();
    search();
    // Entry numbers start at 1, so an index of 0 or less means there is no earlier hit to continue
    // from.
    if (after.index > 0) {
        for (int i = 0; i < m_hits.size(); ++i) {
            // Selects the first hit after the earlier one. Example: after entry 5 start 10, a hit
            // at entry 5 start 10 is skipped and one at start 12 is selected. With no later hit,
            // search's selection of the first row stays, so the next search starts again at the
            // top.
            if (!sameOrBefore(m_hits.at(i), after)) {
                m_list->setCurrentItem(m_list->topLevelItem(i));
                m_list->scrollToItem(m_list->currentItem());
                break;
            }
        }
    }
}

void frmSearch::search()
{
    m_hits.clear();
    // Repainting is held off while the list is rebuilt and is turned on again on both ways out.
    m_list->setUpdatesEnabled(false);
    m_list->clear();
    const QString phrase = m_field->text();
    // Without an Init or with only blanks typed, the list stays empty, the hint is shown and Go is
    // disabled.
    if (!m_search || phrase.trimmed().isEmpty()) {
        m_status->setText(QStringLiteral("Gesucht wird in allen Fragen und Antworten des Buches."));
        m_list->setUpdatesEnabled(true);
        m_go->setEnabled(false);
        return;
    }
    bool more = false;
    // The result is capped at BookSearch::MaxHits, and more reports whether further hits were left
    // out.
    m_hits = m_search->find(phrase, BookSearch::MaxHits, &more);
    QList<QTreeWidgetItem *> rows;
    rows.reserve(m_hits.size());
    for (const SearchHit &hit : m_hits) {
        // Turns the hit's place in the whole field text into a short line, plus the hit's offsets
        // inside that line for the delegate.
        const SearchContext c = BookSearch::context(m_search->fieldText(hit), hit.start, hit.length);
        // A hit whose entry number lies beyond m_chapters gets an empty chapter rather than an
        // out-of-range read.
        const QString chapter = hit.index - 1 < m_chapters.size() ? m_chapters.at(hit.index - 1) : QString();
        auto *row = new QTreeWidgetItem({QString::number(hit.index), chapter, c.text});
        row->setTextAlignment(NumberColumn, Qt::AlignRight | Qt::AlignVCenter);
        row->setData(ContextColumn, HitStartRole, c.hitStart);
        row->setData(ContextColumn, HitLengthRole, c.hitLength);
        row->setToolTip(ContextColumn, hit.field == SearchHit::Question ? QStringLiteral("in der Frage") : QStringLiteral("in der Antwort"));
        rows.append(row);
    }
    // The rows are added in m_hits order, which choose relies on to map a row back to its hit.
    m_list->addTopLevelItems(rows);
    if (!rows.isEmpty())
        m_list->setCurrentItem(rows.first());
    m_list->setUpdatesEnabled(true);
    m_status->setText(hitCount(int(m_hits.size()), more));
    m_go->setEnabled(!m_hits.isEmpty());
}

void frmSearch::choose()
{
    QTreeWidgetItem *row = m_list->currentItem();
    // No current row, or a row outside m_hits, leaves the dialog open and m_chosen unchanged.
    const int at = row ? m_list->indexOfTopLevelItem(row) : -1;
    if (at < 0 || at >= m_hits.size())
        return;
    // Set before accept, so HasResult is already true when the caller regains control.
    m_chosen = at;
    accept();
}

void frmSearch::rowActivated(QTreeWidgetItem *item)
{
    if (!item)
        return;
    m_list->setCurrentItem(item);
    choose();
}

SearchHit frmSearch::Result() const
{
    // Without a valid choice this returns a default-constructed SearchHit.
    return HasResult() && m_chosen < m_hits.size() ? m_hits.at(m_chosen) : SearchHit();
}

QString frmSearch::Phrase() const
{
    return m_field->text();
}

bool frmSearch::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Enter in the field or the list goes straight to the current row, and returning true
        // keeps the dialog from seeing the key as well.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            choose();
            return true;
        }
        // From the field down into the list, as in any search box.
        if (watched == m_field && (key == Qt::Key_Down || key == Qt::Key_PageDown) && m_list->topLevelItemCount() > 0) {
            // search has already made the first hit current, so arrow keys go on from there.
            m_list->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
