/*
 * Shows the book's entries as a two-level tree under a line of whole-book figures: chapter rows
 * with their answered count, and question rows with state pictures. Each row carries its entry
 * number and level in item data; fill rebuilds the tree from the book, and selectedIndex reads the
 * current row back. EnableEditing, called before Init, shows four command buttons and a context
 * menu. These run QuestionCommands, after which runEdit refills the tree, shifts the remembered
 * entry number and records that the book changed. OK, Enter or a double-click on a question row
 * stores the entry number in ResultIndex and closes. resizeEvent places every widget by hand, with
 * no layout.
 */
#include "frmList.h"

#include "core/base/Twips.h"
#include "core/book/BookFiles.h"
#include "core/book/BookProgress.h"
#include "core/book/OwnQuestions.h"
#include "core/book/cBook.h"
#include "gui/base/BitmapRes.h"
#include "gui/base/DialogFonts.h"
#include "gui/base/WindowPlacement.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// Each state or photo picture is drawn as a square of this side, in pixels.
constexpr int PictureSize = 16;
// The photo picture starts at x 20, leaving a 4-pixel gap after the 16-pixel state picture.
constexpr int PhotoOffset = 20;
constexpr int Margin = 8;     // pixels around the figures and the command row
constexpr int RowGap = 6;

// The captions follow the order of the Edit enum, so index i names m_edit[i] and the menu action
// carrying i alike.
const char16_t *const EditCaptions[] = {u"Eigene Frage einfügen…", u"Frage ändern…", u"Frage entfernen", u"Neues Kapitel…"};

QString countOf(int n, const QString &one, const QString &many)
{
    // Example: 1 gives "1 Foto", while 3 and also 0 take the plural, as in "3 Fotos".
    return QString::number(n) + QLatin1Char(' ') + (n == 1 ? one : many);
}

// The whole book's figures above the list.
QString progressText(const BookProgress::Figures &f, const BookProgress::Pages &pages)
{
    // Unless the count is exact, it is shown as an estimate with the word "etwa" in front.
    const QString pageText = (pages.exact ? QString() : QStringLiteral("etwa "))
                             + countOf(pages.pages, QStringLiteral("Buchseite"), QStringLiteral("Buchseiten"));
    // Each arg fills the lowest remaining placeholder, so answered, questions, photos and pages
    // land in %1 to %4 in that order.
    return QStringLiteral("%1 von %2 Fragen beantwortet  ·  %3  ·  %4")
        .arg(f.answered)
        .arg(f.questions)
        .arg(countOf(f.photos, QStringLiteral("Foto"), QStringLiteral("Fotos")), pageText);
}

QString pagesToolTip(const BookProgress::Pages &pages)
{
    // The checks run in order: exact first, then a count from the last rendering that was
    // estimated further, and otherwise a pure estimate.
    if (pages.exact)
        return QStringLiteral("So viele Seiten hatte das Buch bei der letzten Druckvorschau.");
    if (pages.fromRendering)
        return QStringLiteral("Bei der letzten Druckvorschau gezählt und seither nach den Änderungen geschätzt.");
    return QStringLiteral("Geschätzt aus der Länge der Antworten und der Zahl der Fotos. Genau zählt die Druckvorschau.");
}

// The state picture and, for a question with a photo, the photo picture
// beside it; one icon so that every row's text starts at the same place.
QIcon rowIcon(const QPixmap &state, const QPixmap &photo)
{
    // The canvas is 36 by 16 pixels and transparent, so a missing picture leaves blank space and
    // every row's text still starts at the same x.
    QPixmap canvas(PhotoOffset + PictureSize, PictureSize);
    canvas.fill(Qt::transparent);
    QPainter p(&canvas);
    if (!state.isNull())
        p.drawPixmap(QRect(0, 0, PictureSize, PictureSize), state);
    if (!photo.isNull())
        p.drawPixmap(QRect(PhotoOffset, 0, PictureSize, PictureSize), photo);
    p.end();
    return QIcon(canvas);
}

}

frmList::frmList(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmList"));
    setWindowTitle(QStringLiteral("Liste aller Fragen"));
    SetWindowIcon(this, false);
    setMinimumSize(650, 520);

    m_progress = new QLabel(this);
    m_progress->setObjectName(QStringLiteral("lblProgress"));
    m_progress->setFont(DialogFonts::arial(11));
    // The buttons stay hidden until EnableEditing; each captures its own i to know which Edit it
    // runs.
    for (int i = 0; i < int(m_edit.size()); ++i) {
        static const char *const names[] = {"cmdInsert", "cmdChange", "cmdRemove", "cmdChapter"};
        m_edit[i] = new QPushButton(QString::fromUtf16(EditCaptions[i]), this);
        m_edit[i]->setObjectName(QString::fromLatin1(names[i]));
        m_edit[i]->setAutoDefault(false);
        // With TabFocus only, a click on a button leaves the keyboard focus in the list.
        m_edit[i]->setFocusPolicy(Qt::TabFocus);
        m_edit[i]->hide();
        connect(m_edit[i], &QPushButton::clicked, this, [this, i] { runEdit(Edit(i)); });
    }

    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("lst"));
    m_list->setColumnCount(2);
    // With the header hidden, column 0 takes all free width and StateColumn only as much as its
    // text, so the chapter counts sit at the right edge.
    m_list->header()->hide();
    m_list->header()->setStretchLastSection(false);
    m_list->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_list->header()->setSectionResizeMode(StateColumn, QHeaderView::ResizeToContents);
    m_list->setFont(DialogFonts::arial(11));
    // The icon size matches the rowIcon canvas, so the pictures are not scaled.
    m_list->setIconSize(QSize(PhotoOffset + PictureSize, PictureSize));
    // With no expand arrows and no collapsing, every question stays visible once fill expands all
    // rows.
    m_list->setRootIsDecorated(false);
    m_list->setItemsExpandable(false);
    m_list->setExpandsOnDoubleClick(false);
    m_list->setUniformRowHeights(true);
    // The filter catches Enter on the list before the tree or the default button can act on it.
    m_list->installEventFilter(this);
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, &frmList::rowActivated);
    // Any change of the current row re-checks which commands apply to it.
    connect(m_list, &QTreeWidget::currentItemChanged, this, &frmList::updateEditButtons);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_list, &QWidget::customContextMenuRequested, this, &frmList::showRowMenu);

    m_ok = new QPushButton(QStringLiteral("&OK"), this);
    m_ok->setObjectName(QStringLiteral("cmdOK"));
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("&Abbrechen"), this);
    m_cancel->setObjectName(QStringLiteral("cmdCancel"));
    m_cancel->setAutoDefault(false);
    m_ok->resize(Twips::toPixelsX(1185), Twips::toPixelsY(360));
    m_cancel->resize(Twips::toPixelsX(1215), Twips::toPixelsY(360));
    connect(m_ok, &QPushButton::clicked, this, &frmList::ok);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    resize(Twips::toPixelsX(11580), Twips::toPixelsY(7890));
}

QString frmList::chapterText(const QString &chapterTitle, int style)
{
    // Example with "A\nB": style 2 gives "A - B"; any other style keeps only the text after the
    // first break, "B", or the whole title when there is no break.
    if (style == 2)
        return QString(chapterTitle).replace(QLatin1Char('\n'), QStringLiteral(" - "));
    const qsizetype at = chapterTitle.indexOf(QLatin1Char('\n'));
    return at < 0 ? chapterTitle : chapterTitle.mid(at + 1);
}

QString frmList::questionText(const QString &title, int style)
{
    // An own question may have line breaks; the row shows it on one line.
    if (style != 2)
        return QString(title).replace(QLatin1Char('\n'), QLatin1Char(' '));
    // For style 2 only the first line is shown: "A\nB" gives "A", where other styles give "A B".
    const qsizetype at = title.indexOf(QLatin1Char('\n'));
    return at < 0 ? title : title.left(at);
}

void frmList::Init(const cBook &book, int CurrentContentIndex)
{
    // runEdit shifts this number through every change, so CurrentContentIndex still names the same
    // question afterwards.
    m_current = CurrentContentIndex;
    fill(book, CurrentContentIndex, false);
}

void frmList::EnableEditing(cBook &book, QuestionCommands::SaveBook save)
{
    m_book = &book;
    // From here on, m_book is what switches the commands, the row menu and the button row in
    // resizeEvent on.
    m_save = std::move(save);
    for (QPushButton *b : m_edit)
        b->show();
    // A null event tells resizeEvent to lay out again without calling the base class, so the
    // button row shows at once.
    resizeEvent(nullptr);
}

void frmList::fill(const cBook &book, int select, bool selectChapter)
{
    // Painting is off while rows are rebuilt, so the tree is not repainted for each row.
    m_list->setUpdatesEnabled(false);
    m_list->clear();
    const QPixmap folder = LoadResBitmap(119);
    const QPixmap unanswered = LoadResBitmap(120);
    const QPixmap answered = LoadResBitmap(121);
    const QPixmap photo = LoadResBitmap(122);
    const QIcon folderIcon = rowIcon(folder, QPixmap());
    // The icons are indexed by [answered][has photo]; all four are built once per fill rather than
    // once per row.
    const QIcon icons[2][2] = {{rowIcon(unanswered, QPixmap()), rowIcon(unanswered, photo)},
                               {rowIcon(answered, QPixmap()), rowIcon(answered, photo)}};
    const BookProgress::Figures figures = BookProgress::Count(book);
    const QBrush stateColour = palette().brush(QPalette::Disabled, QPalette::Text);

    QTreeWidgetItem *chapter = nullptr;
    QTreeWidgetItem *current = nullptr;
    qsizetype chapterNo = 0;
    for (int i = 1; i <= book.ContentCount(); ++i) {
        cContent *entry = nullptr;
        // An entry that can't be read is skipped, but the counter keeps running, so each row's
        // number still matches the book.
        if (!book.GetContent(i, entry) || !entry)
            continue;
        // A non-empty chapter title opens a new chapter row, and the following entries go under it
        // until the next one. Entries before the first chapter become top-level rows.
        if (!entry->ChapterTitle.isEmpty()) {
            chapter = new QTreeWidgetItem(m_list, {chapterText(entry->ChapterTitle, entry->Style)});
            // A chapter row carries the number of the entry that opens it, the same number as that
            // entry's question row.
            chapter->setData(0, IndexRole, i);
            chapter->setData(0, LevelRole, 0);
            chapter->setIcon(0, folderIcon);
            // The chapter figures are used in order, one per chapter row; once they run out,
            // further chapters show no count.
            if (chapterNo < figures.chapters.size()) {
                const BookProgress::Chapter &c = figures.chapters.at(chapterNo++);
                chapter->setText(StateColumn, QStringLiteral("%1 von %2 beantwortet").arg(c.answered).arg(c.questions));
                chapter->setTextAlignment(StateColumn, Qt::AlignRight | Qt::AlignVCenter);
                chapter->setForeground(StateColumn, stateColour);
            }
        }
        const QStringList text{questionText(entry->Title, entry->Style)};
        auto *row = chapter ? new QTreeWidgetItem(chapter, text) : new QTreeWidgetItem(m_list, text);
        row->setToolTip(0, entry->Title); // long questions are cut in the row
        row->setData(0, IndexRole, i);
        row->setData(0, LevelRole, 1);
        // A row counts as answered when Answer is not empty, and as having a photo when
        // IsBareFileName accepts Image.
        row->setIcon(0, icons[entry->Answer.isEmpty() ? 0 : 1][IsBareFileName(entry->Image) ? 1 : 0]);
        // With selectChapter set, when entry select opens a chapter, the chapter row is chosen
        // instead of the question row; Init and runEdit pass false.
        if (i == select)
            current = selectChapter && chapter && chapter->data(0, IndexRole).toInt() == i ? chapter : row;
    }
    m_list->expandAll();
    // When no row matched select, for example 0 or a number past the end, the first top-level row
    // is chosen; an empty book leaves no current row.
    if (!current)
        current = m_list->topLevelItem(0);
    if (current) {
        m_list->setCurrentItem(current);
        m_list->scrollToItem(current, QAbstractItemView::PositionAtCenter);
    }
    m_list->setUpdatesEnabled(true);

    const BookProgress::Pages pages = BookProgress::PrintedPages(book);
    m_progress->setText(progressText(figures, pages));
    m_progress->setToolTip(pagesToolTip(pages));
    // Called again so the buttons match the new current row, or no row at all.
    updateEditButtons();
}

int frmList::selectedIndex(bool *chapterRow) const
{
    const QTreeWidgetItem *row = m_list->currentItem();
    // No current row gives false and index 0, which disables every command.
    if (chapterRow)
        *chapterRow = row && row->data(0, LevelRole).toInt() == 0;
    return row ? row->data(0, IndexRole).toInt() : 0;
}

void frmList::updateEditButtons()
{
    bool chapterRow = false;
    const bool any = selectedIndex(&chapterRow) > 0;
    m_edit[EditInsert]->setEnabled(any);
    m_edit[EditChapter]->setEnabled(any);
    // Changing and removing are for a question; a chapter row is none.
    m_edit[EditChange]->setEnabled(any && !chapterRow);
    // Changing and removing need a question row; inserting and a new chapter also work from a
    // chapter row.
    m_edit[EditRemove]->setEnabled(any && !chapterRow);
}

void frmList::runEdit(Edit edit)
{
    bool chapterRow = false;
    const int index = selectedIndex(&chapterRow);
    // The same checks as the buttons apply here, so the row menu and direct calls can't run a
    // command the buttons would refuse.
    if (!m_book || index < 1 || !m_edit.at(edit)->isEnabled())
        return;
    QuestionCommands::Change change;
    switch (edit) {
    case EditInsert:
        // On a chapter row the new question goes to the end of that chapter.
        change = QuestionCommands::InsertQuestion(this, *m_book, chapterRow ? OwnQuestions::ChapterEnd(*m_book, index) : index, m_save);
        break;
    case EditChange:
        change = QuestionCommands::ChangeQuestion(this, *m_book, index, m_save);
        break;
    case EditRemove:
        change = QuestionCommands::RemoveQuestion(this, *m_book, index, m_save);
        break;
    case EditChapter:
        // A chapter row passes the number of its opening entry, like that entry's question row.
        change = QuestionCommands::NewChapter(this, *m_book, index, m_save);
        break;
    }
    // A default Change leaves the tree and the remembered number as they were.
    if (!change.changed)
        return;
    m_changed = true;
    // Example: with m_current 8 and a question inserted at 5, it becomes 9; after removing entry 8
    // of 8, it becomes 7.
    m_current = change.adjust(m_current);
    fill(*m_book, change.select, false);
    m_list->setFocus();
}

void frmList::showRowMenu(const QPoint &pos)
{
    if (!m_book)
        return;
    // A right-click on a row makes that row current first, so the enabled states and runEdit's
    // index refer to it; on empty space the old row stays current.
    if (QTreeWidgetItem *row = m_list->itemAt(pos))
        m_list->setCurrentItem(row);
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("RowMenu"));
    for (int i = 0; i < int(m_edit.size()); ++i) {
        QAction *a = menu.addAction(QString::fromUtf16(EditCaptions[i]));
        a->setData(i);
        a->setEnabled(m_edit[i]->isEnabled());
    }
    // menu.exec runs a nested event loop in which the dialog could be deleted; the guard then
    // turns null and no command runs.
    QPointer<frmList> self(this);
    const QAction *chosen = menu.exec(m_list->viewport()->mapToGlobal(pos));
    if (self && chosen)
        runEdit(Edit(chosen->data().toInt()));
}

void frmList::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only now does the list know its height: scroll the current row to the
    // middle again (at the top this also shows the chapter row above it).
    if (QTreeWidgetItem *current = m_list->currentItem())
        m_list->scrollToItem(current, QAbstractItemView::PositionAtCenter);
}

void frmList::ok()
{
    const QTreeWidgetItem *row = m_list->currentItem();
    if (!row)
        return; // nothing chosen: the window stays open
    // Enter also reaches here on a chapter row, which yields the number of the entry that opens
    // that chapter.
    m_resultIndex = row->data(0, IndexRole).toInt();
    accept();
}

void frmList::rowActivated(QTreeWidgetItem *item)
{
    // Only question rows accept on a double-click; on a chapter row it does nothing, because
    // expanding is off.
    if (item && item->data(0, LevelRole).toInt() == 1) {
        m_list->setCurrentItem(item);
        ok();
    }
}

bool frmList::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Enter is consumed here and calls ok exactly once; with no current row the window stays
        // open.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            ok();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmList::resizeEvent(QResizeEvent *event)
{
    // A null event comes from EnableEditing and only lays the widgets out again.
    if (event)
        QDialog::resizeEvent(event);
    const int w = width();
    // The figures and, while editing is offered, the command row stand
    // above the list; below it everything is as it always was.
    int top = Margin;
    const int labelHeight = m_progress->sizeHint().height();
    m_progress->setGeometry(Margin, top, qMax(0, w - 2 * Margin), labelHeight);
    top += labelHeight + RowGap;
    if (m_book) {
        int x = Margin;
        int rowHeight = 0;
        for (QPushButton *b : m_edit) {
            const QSize hint = b->sizeHint();
            b->setGeometry(x, top, hint.width(), hint.height());
            x += hint.width() + RowGap;
            rowHeight = qMax(rowHeight, hint.height());
        }
        top += rowHeight + RowGap;
    }
    // The list's height leaves room below it for the OK and Abbrechen row; qMax keeps it at 0 in a
    // window too small for that.
    const int listHeight = qMax(0, height() - Twips::toPixelsY(600) - top);
    m_list->setGeometry(0, top, w, listHeight);
    const int buttonTop = top + listHeight + Twips::toPixelsY(120);
    // Abbrechen sits at the right edge less a small gap, and OK sits to its left with the same
    // gap, both on one line below the list.
    m_cancel->move(w - Twips::toPixelsX(60) - m_cancel->width(), buttonTop);
    m_ok->move(m_cancel->x() - Twips::toPixelsX(60) - m_ok->width(), buttonTop);
}
