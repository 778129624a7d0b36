#pragma once

#include <QDialog>

class PublisherConfig;

// Shown after a successful upload that named an order page: what the user
// can do next. Result 1 opens the order page, 2 waits for the mail, 0 (the
// close box) does nothing.
class frmFinal : public QDialog
{
    Q_OBJECT

public:
    explicit frmFinal(const PublisherConfig &publisher, QWidget *parent = nullptr);
    int Result() const { return m_result; }

private:
    int m_result = 0;
};
