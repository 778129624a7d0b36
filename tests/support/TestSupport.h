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

}
