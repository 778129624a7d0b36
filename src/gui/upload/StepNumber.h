#pragma once

#include <QWidget>

// A step number of the order dialog: the digit, bold and centred, in a
// rounded square frame.
class StepNumber : public QWidget
{
    Q_OBJECT

public:
    explicit StepNumber(int number, QWidget *parent = nullptr);
    QSize sizeHint() const override;
    int number() const { return m_number; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_number;
};
