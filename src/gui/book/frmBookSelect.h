#pragma once

#include <QDialog>

#include <functional>

class QListWidget;

// "Buch auswählen": one of the other books in the books folder.
class frmBookSelect : public QDialog
{
    Q_OBJECT
public:
    // With openBackup the dialog offers "Sicherung öffnen…" too: a backup
    // restored as a new book is the book chosen.
    explicit frmBookSelect(QWidget *owner = nullptr, std::function<bool(QWidget *, QString &)> openBackup = {});

    // The chosen book folder ending in "/", or empty.
    QString Book() const { return m_book; }
    // Whether Book() is a book just restored from a backup.
    bool Restored() const { return m_restored; }

private:
    void fillList();
    void accept() override;

    QListWidget *m_list = nullptr;
    QString m_book;
    bool m_restored = false;
};
