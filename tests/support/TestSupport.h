#pragma once

#include <QString>
#include <QTemporaryDir>

// Shared fixtures for the test suite: a private home so that no test ever
// touches the real user's documents or settings.
namespace TestSupport {

// Points HOME and the XDG folders at a fresh temporary folder for the rest of
// the process. Call before anything asks QStandardPaths.
QString isolateHome(QTemporaryDir &dir);

QString fixturePath(const QString &relative);
QString binPath(const QString &relative);

// An empty user folder (userPath, ending in "/") with the fixture program's
// templates and one new "Oma" book named Anna, set as the open book, as the
// main window finds it at a first start; no book asked for on the command
// line. False, with the reason in error, when the book cannot be created.
bool startWithOneBook(const QString &userPath, QString &error);

}
