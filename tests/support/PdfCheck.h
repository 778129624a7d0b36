#pragma once

#include <QProcess>
#include <QString>

// Every PDF a test writes is also put through "qpdf --check", the structural
// check print services run on what they receive:
//   QVERIFY2(PdfCheck::passes(path, &report), qPrintable(report));
namespace PdfCheck {

// True when qpdf finds the file sound, without errors and without warnings
// (exit code 0); report then holds what qpdf printed, or why it could not run.
inline bool passes(const QString &pdf, QString *report = nullptr)
{
    QProcess qpdf;
    qpdf.start(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf});
    const bool finished = qpdf.waitForFinished(120000);
    const QString output = QString::fromLocal8Bit(qpdf.readAllStandardOutput() + qpdf.readAllStandardError());
    if (report)
        *report = finished ? pdf + QStringLiteral(": ") + output
                           : QStringLiteral("qpdf --check did not run: ") + qpdf.errorString();
    return finished && qpdf.exitStatus() == QProcess::NormalExit && qpdf.exitCode() == 0;
}

}
