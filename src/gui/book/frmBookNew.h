#pragma once

#include <QDialog>

#include <array>

class QLineEdit;
class QPushButton;
class QRadioButton;

// "Neues Buch erstellen": the book type and the first name of a new book.
class frmBookNew : public QDialog
{
    Q_OBJECT
public:
    explicit frmBookNew(QWidget *owner = nullptr);

    // 1 after OK, 2 after Abbrechen, 0 when the dialog closed otherwise.
    int Result() const { return m_result; }
    // Type number 1 to 5 of the first selected option; 0 if none.
    int Style() const;
    // The typed first name without blanks at either end.
    QString Vorname() const;

    static QString optionText(int type);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void finish(int result);

    std::array<QRadioButton *, 5> m_opt{};
    QLineEdit *m_name = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
    int m_result = 0;
};
