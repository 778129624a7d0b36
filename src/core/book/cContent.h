#pragma once

#include <QString>

// One question entry of a book: a plain value holder.
class cContent
{
public:
    QString ChapterTitle;
    QString ChapterInfo;
    bool ChapterHasContent = false; // computed by CheckChapterContent, never stored
    int Style = 0;                  // 1 question, 2 history entry
    QString Title;
    QString Answer;
    QString Image;                  // bare file name inside the book folder
    bool Bookmarked = false;        // set by SetSingleBookmark, never stored
};
