#pragma once

#include <QDialog>

class QPushButton;
class QTreeWidget;

// "Frühere Fassung": the kept earlier versions of the open book, newest
// first, with the day, the answered questions and the photos of each.
class frmVersions : public QDialog
{
    Q_OBJECT
public:
    explicit frmVersions(const QString &bookFolder, QWidget *owner = nullptr);

    // The chosen copy's file name after "Wiederherstellen", else "".
    QString chosen() const { return m_chosen; }
    int count() const;

private:
    void accept() override;
    void selectionChanged();

    QTreeWidget *m_list = nullptr;
    QPushButton *m_restore = nullptr;
    QString m_chosen;
};
