#include "app_fixture.h"

#include "app/measure_view.h"
#include "report/report_printer.h"
#include "support/pdf_text.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <sys/stat.h>

using namespace q720;
using namespace q720::test;

namespace {
using Printing = AppTest;

// Every warning Qt prints while it lives.
class WarningLog {
public:
    WarningLog() {
        lines().clear();
        previous_ = qInstallMessageHandler(
            [](QtMsgType type, const QMessageLogContext&, const QString& text) {
                if (type != QtDebugMsg && type != QtInfoMsg)
                    lines() << text;
            });
    }
    ~WarningLog() { qInstallMessageHandler(previous_); }
    static QStringList& lines() {
        static QStringList l;
        return l;
    }

private:
    QtMessageHandler previous_;
};

// The printer writes a PDF to `path`, as on a machine without printers.
void PrintToFile(QPrinter& printer, const QString& path) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
}

} // namespace

TEST_F(Printing, PrintWritesTheReportOfTheOpenFile) {
    ASSERT_TRUE(StartWith(WriteConfigFile("pump.qxc", 2.5)));
    const QString pdf = dir.Path("printed.pdf");
    PrintToFile(app->Printer(), pdf);
    QString title;
    WhenModal<QPrintDialog>([&title](QPrintDialog& dialog) {
        title = dialog.windowTitle();
        dialog.accept();
    });
    ASSERT_TRUE(Frame().RunCommand(ID_FILE_PRINT));
    EXPECT_FALSE(title.contains("Setup"));
    const QString text = PdfText(pdf);
    for (const char* expected : {"Configuration", "Page 1 of 1", "System", "Relay Control",
                                 "pump.qxc", "Last modification", "Date of printing"})
        EXPECT_TRUE(text.contains(expected)) << expected << "\n" << text.toStdString();
    EXPECT_TRUE(messages.Boxes().empty());
}

// Printing to a PDF file is a save like any other: what cannot take a PDF is refused with the
// reason, and the existing PDF of a failed print stays whole.
TEST_F(Printing, PrintToAFileThatCannotTakeItSaysWhyAndChangesNothing) {
    ASSERT_TRUE(Start());
    const QByteArray fifo = QFile::encodeName(dir.Path("fifo.pdf"));
    ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
    QDir().mkpath(dir.Path("folder.pdf"));
    for (const char* name : {"fifo.pdf", "folder.pdf"}) {
        SCOPED_TRACE(name);
        messages.Clear();
        PrintToFile(app->Printer(), dir.Path(name));
        WhenModal<QPrintDialog>([](QPrintDialog& dialog) { dialog.accept(); });
        messages.Expect(BoxAnswer::Ok);
        ASSERT_TRUE(Frame().RunCommand(ID_FILE_PRINT));
        ASSERT_EQ(messages.Boxes().size(), 1u);
        EXPECT_TRUE(messages.Boxes()[0].text.contains(" is not a regular file."))
            << messages.Boxes()[0].text.toStdString();
    }
    struct stat st {};
    ASSERT_EQ(::stat(fifo.constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_TRUE(QFileInfo(dir.Path("folder.pdf")).isDir());
}

TEST_F(Printing, CancelledPrintDialogPrintsNothing) {
    ASSERT_TRUE(Start());
    const QString pdf = dir.Path("printed.pdf");
    PrintToFile(app->Printer(), pdf);
    WhenModal<QPrintDialog>([](QPrintDialog& dialog) { dialog.reject(); });
    ASSERT_TRUE(Frame().RunCommand(ID_FILE_PRINT));
    EXPECT_FALSE(QFileInfo::exists(pdf));
}

TEST_F(Printing, PreviewTurnsPagesWithPageDownAndPageUpAndClosesWithEsc) {
    ASSERT_TRUE(Start());
    // A page that holds one or two blocks, so the report runs over several pages.
    app->Printer().setPageSize(QPageSize(QSizeF(120, 90), QPageSize::Millimeter));
    int pages = 0;
    QList<int> seen;
    bool open = true;
    WhenModal<QPrintPreviewDialog>([&](QPrintPreviewDialog& dialog) {
        auto* preview = dialog.findChild<QPrintPreviewWidget*>();
        ASSERT_NE(preview, nullptr);
        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        pages = preview->pageCount();
        seen << preview->currentPage();
        QTest::keyClick(&dialog, Qt::Key_PageDown);
        seen << preview->currentPage();
        QTest::keyClick(&dialog, Qt::Key_PageDown);
        seen << preview->currentPage();
        QTest::keyClick(&dialog, Qt::Key_PageUp);
        seen << preview->currentPage();
        QTest::keyClick(&dialog, Qt::Key_Escape);
        open = dialog.isVisible();
        if (open)
            dialog.reject();
    });
    ASSERT_TRUE(Frame().RunCommand(ID_FILE_PRINT_PREVIEW));
    EXPECT_GE(pages, 3);
    EXPECT_EQ(seen, (QList<int>{1, 2, 3, 2}));
    EXPECT_FALSE(open);
}

TEST_F(Printing, SetupUsesThePrintDialogAndKeepsThePrinterForPrint) {
    ASSERT_TRUE(Start());
    WarningLog warnings;
    QString title;
    QString okText;
    WhenModal<QPrintDialog>([&](QPrintDialog& dialog) {
        title = dialog.windowTitle();
        if (auto* buttons = dialog.findChild<QDialogButtonBox*>())
            okText = buttons->button(QDialogButtonBox::Ok)->text();
        dialog.accept();
    });
    ASSERT_TRUE(Frame().RunCommand(ID_FILE_PRINT_SETUP));
    EXPECT_EQ(title, "Print Setup");
    EXPECT_EQ(okText, "OK");
    // The page-setup dialog said "Cannot be used on non-native printers" here.
    EXPECT_TRUE(WarningLog::lines().filter("Cannot").isEmpty())
        << WarningLog::lines().join('\n').toStdString();

    // What Setup leaves on the printer is what Print and the PDF export go by.
    QPrinter& printer = app->Printer();
    printer.setPageSize(QPageSize(QPageSize::A5));
    printer.setPageOrientation(QPageLayout::Landscape);
    const QPageLayout page = app->ReportPage();
    EXPECT_EQ(page.pageSize().id(), QPageSize::A5);
    EXPECT_EQ(page.orientation(), QPageLayout::Landscape);
    EXPECT_EQ(page.margins(QPageLayout::Inch), QMarginsF(0.25, 0.25, 0.25, 0.25));
}

TEST_F(Printing, ExportToPdfWritesTheReportOnA4UnlessAPrinterWasSetUp) {
    ASSERT_TRUE(Start());
    EXPECT_EQ(app->ReportPage().pageSize().id(), QPageSize::A4);
    EXPECT_EQ(app->ReportPage().orientation(), QPageLayout::Portrait);
    const QString pdf = dir.Path("report.pdf");
    AnswerFileDialog(pdf);
    ASSERT_TRUE(Frame().RunCommand(ID_FILE_EXPORT_PDF));
    const QString text = PdfText(pdf);
    EXPECT_TRUE(text.contains("Page 1 of 1")) << text.toStdString();
    EXPECT_TRUE(text.contains("File not saved !")) << text.toStdString();
    EXPECT_TRUE(messages.Boxes().empty());
}

TEST_F(Printing, ExportToPdfThatCannotBeWrittenSaysWhyAndLeavesNoFile) {
    ASSERT_TRUE(Start());
    const QString pdf = dir.Path("missing/report.pdf");
    AnswerFileDialog(pdf);
    messages.Expect(BoxAnswer::Ok);
    ASSERT_TRUE(Frame().RunCommand(ID_FILE_EXPORT_PDF));
    ASSERT_EQ(messages.Boxes().size(), 1u);
    const QString& text = messages.Boxes()[0].text;
    EXPECT_TRUE(text.startsWith("The configuration report could not be saved as ") &&
                text.contains("missing/report.pdf.\n-> "))
        << text.toStdString();
    EXPECT_EQ(messages.Boxes()[0].icon, BoxIcon::Error);
    EXPECT_FALSE(QFileInfo::exists(pdf));
}
