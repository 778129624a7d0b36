#pragma once

#include "cContent.h"

#include <QList>
#include <QString>

#include <memory>

// Type words of the five book types (1 "Oma" ... 5 "Du"); "" for others.
QString BookTypeName(int type);

// One open book: its type, the writer's first name, the cover settings and
// the question entries. Loads content.xml of the folder it is opened from and
// saves it there.
class cBook
{
public:
    // Reads folder's content.xml; the folder stays the book's until the next
    // BookOpen, also when reading fails.
    int BookOpen(const QString &folder);
    int BookSave();
    // Reads a book file that is not an open book's (a kept earlier copy);
    // such a book has no folder and BookSave refuses it.
    int BookRead(const QString &path);
    // The folder given to BookOpen, ending in "/"; "" before the first.
    QString Folder() const { return m_folder; }

    bool GetContent(int Index, cContent *&Content) const;
    void SetAnswer(int Index, const QString &sAnswer);
    void SetImage(int Index, const QString &sImage);
    void SetSingleBookmark(int Index);
    void CheckChapterContent();
    int ActiveContentCount() const;
    // Puts a new entry at position Index (1 to ContentCount + 1); the
    // entries from there on move one number up. False for other positions.
    bool InsertContent(int Index, const cContent &Content);
    // Takes entry Index out; the ones after it move one number down.
    bool RemoveContent(int Index);

    // The page count of this book's last rendering in this session and the
    // quick page estimate of the book as it stood then (0 and 0 when it
    // has not been rendered). Never stored.
    void NoteRendering(int pages, double estimate)
    {
        m_renderedPages = pages;
        m_estimateAtRendering = estimate;
    }
    int RenderedPages() const { return m_renderedPages; }
    double EstimateAtRendering() const { return m_estimateAtRendering; }

    int ContentCount() const { return int(m_entries.size()); }
    int Style() const { return m_style; }
    QString Caption() const;
    // The writer's first name as the book file holds it.
    QString FirstName() const { return m_firstName; }
    QString CoverImage() const { return m_coverImage; }
    void SetCoverImage(const QString &name) { m_coverImage = name; }
    QString CoverName() const { return m_coverName; }
    void SetCoverName(const QString &name) { m_coverName = name; }
    QString LastError() const { return m_lastError; }

    // The book file's text exactly as BookSave writes it.
    QByteArray contentText() const;

    // Largest book file BookOpen reads; larger files fail before parsing.
    static constexpr qint64 MaxFileSize = 128 * 1024 * 1024;

private:
    void ClearBook();
    int ContentRead(const QString &path);
    int ContentSave(const QString &path);

    QString m_folder;
    int m_style = 0;
    QString m_firstName;
    QString m_coverImage;
    QString m_coverName;
    QList<std::shared_ptr<cContent>> m_entries; // shared so GetContent hands out stable objects
    QString m_lastError;
    int m_renderedPages = 0;
    double m_estimateAtRendering = 0;
};
