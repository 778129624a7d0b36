#pragma once

#include <QDialog>
#include <QImage>

class cBook;
class QLabel;
class QLineEdit;
class QPushButton;

// "Cover bearbeiten": the user picks the cover photo and types the first
// name; a live preview on the right shows the cover. OK stores name and
// photo in the book and writes the snapshot cover-preview.bmp; photos chosen
// here and not kept are deleted again, so the folder holds no photo the
// book does not name. The photo the book had before is left to the caller,
// which deletes it once the book no longer names it on disk.
class frmCover : public QDialog
{
    Q_OBJECT

public:
    explicit frmCover(QWidget *parent = nullptr);

    void Init(cBook &Book);
    int Result() const { return m_result; }

    QString currentPhoto() const { return m_currentPhoto; }
    QImage coverPicture() const { return m_picture; }

    void selectPhoto();
    void removePhoto();
    void Ok();
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void updateTitles();
    void showPhoto();
    void refreshCover();
    bool isCommitted(const QString &photo) const;
    void deleteIfUncommitted(const QString &photo);

    cBook *m_book = nullptr;
    QString m_bookPath;
    QString m_currentPhoto;
    QImage m_background;
    QImage m_photo;
    QStringList m_lines;
    QImage m_picture;
    int m_result = 2;

    QLabel *m_border;
    QLineEdit *m_name;
    QLabel *m_warning;
    QLabel *m_cover;
    QPushButton *m_bt[4];
};
