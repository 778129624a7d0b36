#include "frmList.h"

#include "core/base/Twips.h"
#include "core/book/BookFiles.h"
#include "core/book/cBook.h"
#include "gui/base/BitmapRes.h"
#include "gui/base/DialogFonts.h"
#include "gui/base/WindowPlacement.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QTreeWidget>

namespace {

constexpr int PictureSize = 16;
constexpr int PhotoOffset = 20;

// The state picture and, for a question with a photo, the photo picture
// beside it; one icon so that every row's text starts at the same place.
QIcon rowIcon(const QPixmap &state, const QPixmap &photo)
{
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

    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("lst"));
    m_list->setColumnCount(1);
    m_list->header()->hide();
    m_list->setFont(DialogFonts::arial(11));
    m_list->setIconSize(QSize(PhotoOffset + PictureSize, PictureSize));
    m_list->setRootIsDecorated(false);
    m_list->setItemsExpandable(false);
    m_list->setExpandsOnDoubleClick(false);
    m_list->setUniformRowHeights(true);
    m_list->installEventFilter(this);
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, &frmList::rowActivated);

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
    if (style == 2)
        return QString(chapterTitle).replace(QLatin1Char('\n'), QStringLiteral(" - "));
    const qsizetype at = chapterTitle.indexOf(QLatin1Char('\n'));
    return at < 0 ? chapterTitle : chapterTitle.mid(at + 1);
}

QString frmList::questionText(const QString &title, int style)
{
    if (style != 2)
        return title;
    const qsizetype at = title.indexOf(QLatin1Char('\n'));
    return at < 0 ? title : title.left(at);
}

void frmList::Init(const cBook &book, int CurrentContentIndex)
{
    m_list->setUpdatesEnabled(false);
    const QPixmap folder = LoadResBitmap(119);
    const QPixmap unanswered = LoadResBitmap(120);
    const QPixmap answered = LoadResBitmap(121);
    const QPixmap photo = LoadResBitmap(122);
    const QIcon folderIcon = rowIcon(folder, QPixmap());
    const QIcon icons[2][2] = {{rowIcon(unanswered, QPixmap()), rowIcon(unanswered, photo)},
                               {rowIcon(answered, QPixmap()), rowIcon(answered, photo)}};

    QTreeWidgetItem *chapter = nullptr;
    QTreeWidgetItem *current = nullptr;
    for (int i = 1; i <= book.ContentCount(); ++i) {
        cContent *entry = nullptr;
        if (!book.GetContent(i, entry) || !entry)
            continue;
        if (!entry->ChapterTitle.isEmpty()) {
            chapter = new QTreeWidgetItem(m_list, {chapterText(entry->ChapterTitle, entry->Style)});
            chapter->setData(0, IndexRole, i);
            chapter->setData(0, LevelRole, 0);
            chapter->setIcon(0, folderIcon);
        }
        const QStringList text{questionText(entry->Title, entry->Style)};
        auto *row = chapter ? new QTreeWidgetItem(chapter, text) : new QTreeWidgetItem(m_list, text);
        row->setToolTip(0, entry->Title); // long questions are cut in the row
        row->setData(0, IndexRole, i);
        row->setData(0, LevelRole, 1);
        row->setIcon(0, icons[entry->Answer.isEmpty() ? 0 : 1][IsBareFileName(entry->Image) ? 1 : 0]);
        if (i == CurrentContentIndex)
            current = row;
    }
    m_list->expandAll();
    if (!current)
        current = m_list->topLevelItem(0);
    if (current) {
        m_list->setCurrentItem(current);
        m_list->scrollToItem(current, QAbstractItemView::PositionAtCenter);
    }
    m_list->setUpdatesEnabled(true);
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
    m_resultIndex = row->data(0, IndexRole).toInt();
    accept();
}

void frmList::rowActivated(QTreeWidgetItem *item)
{
    if (item && item->data(0, LevelRole).toInt() == 1) {
        m_list->setCurrentItem(item);
        ok();
    }
}

bool frmList::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            ok();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmList::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    const int w = width();
    const int listHeight = qMax(0, height() - Twips::toPixelsY(600));
    m_list->setGeometry(0, 0, w, listHeight);
    const int top = listHeight + Twips::toPixelsY(120);
    m_cancel->move(w - Twips::toPixelsX(60) - m_cancel->width(), top);
    m_ok->move(m_cancel->x() - Twips::toPixelsX(60) - m_ok->width(), top);
}
