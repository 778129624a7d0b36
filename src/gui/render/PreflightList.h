#pragma once

#include "core/render/Preflight.h"

#include <QDialog>
#include <QListWidget>

class QLabel;

// The findings of the check before ordering as a list, one entry each, the
// ones to act on marked. A double click on an entry that belongs to a
// question reports that question.
class PreflightList : public QListWidget
{
    Q_OBJECT
public:
    explicit PreflightList(QWidget *parent = nullptr);
    void setFindings(const QList<Preflight::Finding> &findings);

    // The plain line above the list: what to do with it, or that nothing
    // was found.
    static QString introduction(bool anyFindings);

signals:
    void questionChosen(int question);
};

// The list in a window of its own, opened from the print preview.
class frmPreflight : public QDialog
{
    Q_OBJECT
public:
    explicit frmPreflight(const QList<Preflight::Finding> &findings, QWidget *owner = nullptr);
    // The question chosen by a double click (the window then closed), or 0.
    int ChosenQuestion() const { return m_chosen; }
    PreflightList *list() const { return m_list; }

private:
    PreflightList *m_list = nullptr;
    int m_chosen = 0;
};
