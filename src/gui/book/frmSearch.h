#pragma once

#include "core/book/BookSearch.h"

#include <QDialog>

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class cBook;

// "Suchen": a word or phrase looked for in every question and answer of the
// book, the places found as a list (question number, chapter, a line of
// context with the words marked). Choosing a place closes the window; the
// caller shows that question and selects the words in the answer.
class frmSearch : public QDialog
{
    Q_OBJECT
public:
    // Item data of the context column: where the words stand in its text.
    static constexpr int HitStartRole = Qt::UserRole;
    static constexpr int HitLengthRole = Qt::UserRole + 1;
    enum Column { NumberColumn, ChapterColumn, ContextColumn };

    explicit frmSearch(QWidget *owner = nullptr);
    ~frmSearch() override;

    // Reads the book (which must stay unchanged while the window is open)
    // and searches for phrase at once. When after is a place of the same
    // search, the place following it is selected, so that searching again
    // goes on through the book.
    void Init(const cBook &book, const QString &phrase, const SearchHit &after = {});

    // The chosen place; valid after the window was closed with a choice.
    bool HasResult() const { return m_chosen >= 0; }
    SearchHit Result() const;
    QString Phrase() const;

    QLineEdit *field() const { return m_field; }
    QTreeWidget *hitList() const { return m_list; }
    QLabel *status() const { return m_status; }
    // The places found for the field's text, in list order.
    const QList<SearchHit> &hits() const { return m_hits; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void search();
    void choose();
    void rowActivated(QTreeWidgetItem *item);

    const cBook *m_book = nullptr;
    std::unique_ptr<BookSearch> m_search;
    QStringList m_chapters; // the chapter name of every entry, by number - 1
    QList<SearchHit> m_hits;
    int m_chosen = -1;
    QLineEdit *m_field = nullptr;
    QLabel *m_status = nullptr;
    QTreeWidget *m_list = nullptr;
    QPushButton *m_go = nullptr;
    QPushButton *m_close = nullptr;
};
