/*
 * Registers the "upload" command, which sends a book to the order server without a window. The
 * options are first taken out of the argument list, leaving only the book folder. Then, in order:
 * the address is checked, the book is opened, a PDF is obtained (rendered, or copied from --pdf),
 * the book, cover and info files are packaged, and they are sent under a new reference number. Any
 * failure after the command-line check prints "failed:" with the reason on standard output and
 * returns 1.
 */
#include "ToolCommand.h"

#include "core/base/Dos.h"
#include "core/base/FontSubstitutes.h"
#include "core/base/Globals.h"
#include "core/base/StrRes.h"
#include "core/book/cBook.h"
#include "core/render/RenderedBook.h"
#include "core/upload/EmailAddressCheck.h"
#include "core/upload/PublisherConfig.h"
#include "core/upload/UploadPackage.h"
#include "core/upload/UploadTransfer.h"

#include <QDir>

namespace {

// A finished PDF standing in for the rendered book.
class PdfFile : public BookPdfExport
{
public:
    explicit PdfFile(const QString &path) : m_path(path) {}
    // Reports no pages. The 300-page limit is only checked when the book is rendered, so a --pdf
    // file is sent whatever its length.
    int pageCount() const override { return 0; }
    bool exportPdf(const QString &path, const Progress &, QString &error) override
    {
        // Exporting copies the finished file to the path the package asks for. Progress is
        // ignored.
        if (Dos::FileCopyTo(m_path, path))
            return true;
        error = Dos::DosLastError;
        return false;
    }

private:
    QString m_path;
};

// Takes the first occurrence of name and the word after it out of args, so only positional
// arguments stay behind. Example: ["b", "--email", "a@x"] gives "a@x" and leaves ["b"]. If the
// name is missing, or is the last word, nothing is removed and an empty string comes back.
QString optionValue(QStringList &args, const QString &name)
{
    const qsizetype at = args.indexOf(name);
    if (at < 0 || at + 1 >= args.size())
        return QString();
    const QString value = args.at(at + 1);
    args.remove(at, 2);
    return value;
}

}

// The whole upload without a window: package, transfer, answer. Nothing is
// asked and no setting is written; the three files are removed afterwards.
static ToolRegistration reg{ToolCommand{
    QStringLiteral("upload"),
    QStringLiteral("upload BOOKFOLDER --email ADDRESS --cover hardcover|softcover [--server BASE-ADDRESS] [--pdf FILE]"),
    [](const QStringList &arguments, QTextStream &out, QTextStream &err) {
        QStringList args = arguments;
        const QString email = optionValue(args, QStringLiteral("--email"));
        const QString cover = optionValue(args, QStringLiteral("--cover"));
        QString server = optionValue(args, QStringLiteral("--server"));
        const QString pdfFile = optionValue(args, QStringLiteral("--pdf"));
        // After the four options are taken, exactly the book folder must remain. A stray option, a
        // dangling option name or a second folder makes the count differ from one.
        if (args.size() != 1 || email.isEmpty()
            || (cover != QLatin1String("hardcover") && cover != QLatin1String("softcover"))) {
            err << "usage: kvendo-tool upload BOOKFOLDER --email ADDRESS --cover hardcover|softcover "
                   "[--server BASE-ADDRESS] [--pdf FILE]\n";
            return 1;
        }
        const auto failed = [&out](const QString &why) {
            // CRLF pairs in a message become spaces, so each failure stays on a single output
            // line.
            out << "failed: " << QString(why).replace(QStringLiteral("\r\n"), QStringLiteral(" ")) << '\n';
            return 1;
        };
        if (!EmailAddressCheck::isValid(email))
            return failed(GetMessageText(122).section(QLatin1Char('.'), 0, 0) + QLatin1Char('.'));
        // A relative folder is resolved against the caller's current folder, then ends with the
        // separator Dos::AddBackslash adds.
        const QString folder = Dos::AddBackslash(QDir(args.first()).absolutePath());
        cBook book;
        if (!book.BookOpen(folder))
            return failed(book.LastError());
        // The book is rendered as the order command renders it; --pdf sends a
        // finished file instead (for trying a server without a long render).
        std::unique_ptr<BookPdfExport> pdf;
        if (pdfFile.isEmpty()) {
            FontSubstitutes::install();
            QString error;
            pdf = RenderBookForOrder(book, error);
            if (!pdf)
                return failed(MessageWithDetail(132, error));
            // A print service cannot print more pages than this.
            constexpr int MaxPages = 300;
            // A rendered book of 301 pages fails here; one of 300 passes.
            if (pdf->pageCount() > MaxPages)
                return failed(FillPlaceholders(GetMessageText(112), QString::number(MaxPages)));
        } else {
            pdf = std::make_unique<PdfFile>(QDir(pdfFile).absolutePath());
        }

        UploadPackage package;
        if (!package.prepare(book, *pdf, folder, email, cover))
            return failed(MessageWithDetail(package.failedMessage(), package.LastError()));
        // Without --server, the upload server comes from the publisher's configuration in the
        // program folder.
        if (server.isEmpty())
            server = PublisherConfig::load(Global::AppPath).UploadServer;
        const QString reference = UploadTransfer::newReferenceNumber();
        out << "reference: " << reference << '\n';
        // The reference is flushed before the transfer starts, so a caller has it even when the
        // transfer fails.
        out.flush();
        // The parts are the book, then the cover image only when the package made one, then the
        // info file.
        QList<UploadTransfer::FilePart> parts{{QStringLiteral("book"), package.bookFile()}};
        if (!package.coverFile().isEmpty())
            parts << UploadTransfer::FilePart{QStringLiteral("coverimage"), package.coverFile()};
        parts << UploadTransfer::FilePart{QStringLiteral("info"), package.InfoFile()};
        UploadTransfer transfer;
        transfer.start(UploadTransfer::uploadAddress(server, reference), parts);
        // This blocks until the transfer ends. The package files are removed whatever the outcome,
        // before it is checked.
        const UploadTransfer::Outcome outcome = transfer.waitForFinished();
        package.removeFiles();
        if (outcome != UploadTransfer::Done)
            return failed(transfer.errorText());
        // An empty order page, or one isOpenableOrderPage rejects, still counts as success with
        // exit code 0.
        if (transfer.orderPage().isEmpty() || !UploadTransfer::isOpenableOrderPage(transfer.orderPage()))
            out << "done: without address\n";
        else
            out << "order page: " << transfer.orderPage() << '\n';
        return 0;
    },
    QStringLiteral("Sends a book to the publisher's order server."),
    QStringLiteral("Renders the book in BOOKFOLDER as the order does, packs the PDF, the cover\n"
        "photo and the order's information file and sends them to the publisher's\n"
        "order server, without asking anything and without writing a setting; the\n"
        "three files are removed afterwards. Prints \"reference: \" and the order's\n"
        "reference number, then \"order page: \" and the address of the order page the\n"
        "server answered with, or \"done: without address\" when it gave none. A\n"
        "failure is printed as \"failed: \" and the reason, also on standard output.\n"
        "\n"
        "--email ADDRESS\n"
        "    The e-mail address the order is made for.\n"
        "--cover hardcover|softcover\n"
        "    The cover the book is ordered with.\n"
        "--server BASE-ADDRESS\n"
        "    Sends to this server instead of the one in the publisher's\n"
        "    configuration.\n"
        "--pdf FILE\n"
        "    Sends the finished PDF FILE instead of rendering the book.\n"
        "\n"
        "Exit code 0 when the server took the book, 1 on a failure or a wrong\n"
        "command line.")}};
