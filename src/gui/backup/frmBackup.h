#pragma once

#include <QDialog>

class QCheckBox;

// "Buch sichern": says what a backup is and offers to take the earlier
// versions along; the place is asked for afterwards.
class frmBackup : public QDialog
{
    Q_OBJECT
public:
    // versionCount: the book's kept earlier versions (none: the choice is off).
    explicit frmBackup(int versionCount, QWidget *owner = nullptr);

    bool withVersions() const;

private:
    QCheckBox *m_withVersions = nullptr;
};
