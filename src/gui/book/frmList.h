#pragma once

#include "QuestionCommands.h"

#include <QDialog>

#include <array>

class QLabel;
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

    // The column of a chapter row that tells how far the chapter has come.
    static constexpr int StateColumn = 1;

    explicit frmList(QWidget *owner = nullptr);

    void Init(const cBook &book, int CurrentContentIndex);
    // Offers the commands for own questions on this book; each change is
    // saved through save at once. Call before Init.
    void EnableEditing(cBook &book, QuestionCommands::SaveBook save);
    // The chosen question number; 0 after Abbrechen or the close box.
    int ResultIndex() const { return m_resultIndex; }
    // Whether the commands changed the book, and the number that the
    // question given to Init has now.
    bool BookChanged() const { return m_changed; }
    int CurrentContentIndex() const { return m_current; }

    QTreeWidget *list() const { return m_list; }
    QLabel *progress() const { return m_progress; }
    enum Edit { EditInsert, EditChange, EditRemove, EditChapter };
    QPushButton *editButton(Edit edit) const { return m_edit.at(edit); }
    // The number of the current row's entry and whether it is a chapter row.
    int selectedIndex(bool *chapterRow = nullptr) const;
    void runEdit(Edit edit);

    static QString chapterText(const QString &chapterTitle, int style);
    static QString questionText(const QString &title, int style);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ok();
    void rowActivated(QTreeWidgetItem *item);
    void fill(const cBook &book, int select, bool selectChapter);
    void updateEditButtons();
    void showRowMenu(const QPoint &pos);

    QLabel *m_progress = nullptr;
    std::array<QPushButton *, 4> m_edit{};
    cBook *m_book = nullptr; // set while editing is offered
    QuestionCommands::SaveBook m_save;
    bool m_changed = false;
    int m_current = 0;
    QTreeWidget *m_list = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
    int m_resultIndex = 0;
};
