/*
 * Makes the PDF configuration report for one parameter file. It checks the output, the page size
 * and the language before it loads anything. Then it loads the document and the translations, and
 * passes the report data of the document, stamped with the current time, to WriteReportPdf. Wrong
 * usage gives 2, and a failure to load the file or the translations, or to write the PDF, gives 1.
 */
#include "cli/report_command.h"

#include "cli/cli_messages.h"
#include "cli/usage.h"
#include "model/document.h"
#include "model/translations.h"
#include "report/report_printer.h"

#include <QDateTime>
#include <QPageLayout>

namespace q720::cli {

namespace {

struct NamedSize {
    const char* name;
    QPageSize::PageSizeId id;
};
// The names are matched without regard to case, so "letter" selects Letter.
constexpr NamedSize kSizes[] = {{"A4", QPageSize::A4},
                                {"A3", QPageSize::A3},
                                {"A5", QPageSize::A5},
                                {"Letter", QPageSize::Letter},
                                {"Legal", QPageSize::Legal}};

} // namespace

int RunReport(const QStringList& args) {
    Usage usage("report", "FILE",
                "Makes the configuration report of FILE, as the desktop program prints it, as a "
                "PDF file (A4 portrait unless told otherwise).");
    usage.AddOption("o", "output", "OUT", "The PDF file to write (required).");
    usage.AddOption("", "page-size", "SIZE", "A4 (default), A3, A5, Letter or Legal.");
    usage.AddFlag("landscape", "Landscape instead of portrait.");
    usage.AddOption("", "language", "LANG",
                    "The report's language: en (English, the default) or de (German).");
    if (!usage.Parse(args, 1, 1))
        return usage.ExitCode();
    // An empty -o counts as missing, so this is wrong usage (status 2).
    const QString out = usage.Value(QStringLiteral("output"));
    if (out.isEmpty()) {
        PrintError(
            QStringLiteral("q720ctl report: -o OUT is required (see q720ctl report --help)"));
        return 2;
    }
    // Starts from the report's default page and changes only what the options name.
    QPageLayout page = DefaultReportPage();
    if (usage.IsSet(QStringLiteral("page-size"))) {
        const QString wanted = usage.Value(QStringLiteral("page-size"));
        const NamedSize* found = nullptr;
        // The names in the table are distinct, so at most one entry matches.
        for (const NamedSize& size : kSizes)
            if (wanted.compare(QLatin1String(size.name), Qt::CaseInsensitive) == 0)
                found = &size;
        if (!found) {
            PrintError(QStringLiteral("q720ctl report: unknown page size '%1' (A4, A3, A5, Letter "
                                      "or Legal)")
                           .arg(wanted));
            return 2;
        }
        page.setPageSize(QPageSize(found->id));
    }
    if (usage.IsSet(QStringLiteral("landscape")))
        page.setOrientation(QPageLayout::Landscape);
    const QString language = usage.IsSet(QStringLiteral("language"))
                                 ? usage.Value(QStringLiteral("language"))
                                 : QString::fromLatin1(kEnglish);
    // Only exact, lower-case matches are accepted, so "EN" or "De" are refused as wrong usage.
    if (language != QLatin1String(kEnglish) && language != QLatin1String(kGerman)) {
        PrintError(
            QStringLiteral("q720ctl report: unknown language '%1' (en or de)").arg(language));
        return 2;
    }

    CliMessages messages;
    CQX1720_Document document(messages);
    if (!document.OnOpenDocument(usage.Positional(0)))
        return 1;
    // Only the report speaks the language; q720ctl's own messages stay English.
    const Translations translations(language);
    if (!translations.Loaded()) {
        PrintError(QStringLiteral("q720ctl report: ") + translations.Problem());
        return 1;
    }
    QString error;
    // The current time goes into the report data, so two runs on the same file give PDFs that can
    // differ in it.
    if (!WriteReportPdf(out, ReportDataOf(document, QDateTime::currentDateTime()), page, &error)) {
        PrintError(QStringLiteral("q720ctl report: cannot write %1: %2").arg(out, error));
        return 1;
    }
    return 0;
}

} // namespace q720::cli
