#pragma once

#include <QDialog>

class QListWidget;

// "Buch auswählen": one of the other books in the books folder.
class frmBookSelect : public QDialog
{
    Q_OBJECT
public:
    explicit frmBookSelect(QWidget *owner = nullptr);

    // The chosen book folder ending in "/", or empty.
    QString Book() const { return m_book; }

private:
    void fillList();
    void accept() override;

    QListWidget *m_list = nullptr;
    QString m_book;
};
