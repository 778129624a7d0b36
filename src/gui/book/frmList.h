#pragma once

#include <QDialog>

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class cBook;

// "Liste aller Fragen": every question of the book under its chapter, with
// its state at a glance, to jump to any of them.
class frmList : public QDialog
{
    Q_OBJECT
public:
    // Item data of every row: the number of the entry it was made from, and
    // its level (0 chapter, 1 question).
    static constexpr int IndexRole = Qt::UserRole;
    static constexpr int LevelRole = Qt::UserRole + 1;

    explicit frmList(QWidget *owner = nullptr);

    void Init(const cBook &book, int CurrentContentIndex);
    // The chosen question number; 0 after Abbrechen or the close box.
    int ResultIndex() const { return m_resultIndex; }

    QTreeWidget *list() const { return m_list; }

    static QString chapterText(const QString &chapterTitle, int style);
    static QString questionText(const QString &title, int style);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ok();
    void rowActivated(QTreeWidgetItem *item);

    QTreeWidget *m_list = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
    int m_resultIndex = 0;
};
