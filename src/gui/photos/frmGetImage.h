#pragma once

#include "core/photos/Photo.h"

#include <QDialog>

class PhotoViewer;
class QFrame;
class QLabel;
class QPushButton;

// "Foto hinzufügen": shows the chosen picture, lets the user crop it to a
// rectangle drawn with the mouse (and undo that), and on OK stores it into
// the book folder as a numbered photo with its preview.
class frmGetImage : public QDialog
{
    Q_OBJECT

public:
    explicit frmGetImage(QWidget *parent = nullptr);

    // Loads the picture; false after showing message 106 when it cannot.
    bool Init(const QString &sBookPath, int ImageType, const QString &sFile);

    int Result() const { return m_result; }
    QString ImageFile() const { return m_imageFile; }

    PhotoViewer *viewer() const { return m_viewer; }
    const Photo &currentPicture() const { return m_current; }
    const Photo &loadedPicture() const { return m_loaded; }

    void Crop();
    void Undo();
    void Ok();

    void reject() override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void layoutControls();
    void fitView();
    void showPicture(const Photo &photo);
    void selectionChanged(int width, int height);
    void selectionFinished();
    void clearSelection();
    bool storePicture();

    QFrame *m_border;
    QLabel *m_label;
    PhotoViewer *m_viewer;
    QPushButton *m_bt[4];

    QString m_bookPath;
    int m_imageType = 1;
    Photo m_loaded;
    Photo m_current;
    int m_result = 0;
    QString m_imageFile;
};
