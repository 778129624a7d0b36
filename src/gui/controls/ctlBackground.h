#pragma once

#include <QPixmap>
#include <QString>
#include <QWidget>

// Covers the main window's free area with one small picture repeated from
// the top left corner.
class ctlBackground : public QWidget
{
    Q_OBJECT

public:
    explicit ctlBackground(QWidget *parent = nullptr);

    // Full path of the tile picture. An empty path and the path already set
    // change nothing; a new path is kept and its picture loaded once. A tile
    // that cannot be loaded leaves the previous one in place.
    void BackgroundImage(const QString &path);
    QString BackgroundImage() const { return m_path; }

    QPixmap tile() const { return m_tile; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_path;
    QPixmap m_tile;
};
