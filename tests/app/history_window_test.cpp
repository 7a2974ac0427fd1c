/*
 * Tests the commissioning history as the desktop program uses it. Completed reads and writes each
 * add one record. A history database that cannot be written brings one warning per run, and one
 * that cannot be opened brings a warning instead of a window. The History command's window filters
 * by serial number, escapes control characters and opens a chosen record as a new, unsaved
 * document. Tests that open the store write it before `Start()`, and each test queues its box
 * answers before the command that raises them.
 */
#include "app_fixture.h"

#include "app/history_window.h"
#include "history/history_store.h"
#include "model/config_file.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <QtTest/QTest>

using namespace q720;
using namespace q720::test;

namespace {

using HistoryRecording = AppTest;
using HistoryWindowCommand = AppTest;

// Lists what the store at `path` holds. If listing fails it gives an empty vector, so the callers'
// size assertions fail instead of dereferencing nothing.
std::vector<HistoryRecord> Records(const QString& path) {
    HistoryStore store;
    EXPECT_TRUE(store.Open(path)) << store.Error().toStdString();
    return store.List().value_or(std::vector<HistoryRecord>{});
}

} // namespace

TEST_F(HistoryRecording, EachCompletedReadAndWriteAddsOneRecordAndNoBox) {
    sim::InstrumentOptions options = FastInstrument();
    options.device.parameters.machineFactor = 42.0;
    options.device.serialNumber = 4711;
    ConnectInstrument(options);
    const QString plant = WriteConfigFile("plant.qxc", 1.0);
    // The document opened at start has a machine factor of 1.0, which lets the check below tell
    // the instrument's set from the file's.
    ASSERT_TRUE(StartWith(plant));
    messages.Expect(BoxAnswer::Yes);
    ASSERT_TRUE(Frame().RunCommand(ID_READ_PARAMETERS));
    messages.Expect(BoxAnswer::Yes);
    ASSERT_TRUE(Frame().RunCommand(ID_WRITE_PARAMETERS));
    EXPECT_EQ(messages.Lines(), (std::vector<QString>{kReadQuestion, kWriteQuestion}));

    // The list comes newest first, so the write, done second, is at index 0 and the read at index
    // 1.
    const std::vector<HistoryRecord> records = Records(dir.Path("history.sqlite"));
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].operation, HistoryOperation::WriteParameters);
    EXPECT_EQ(records[1].operation, HistoryOperation::ReadParameters);
    for (const HistoryRecord& r : records) {
        EXPECT_EQ(r.serialNumber, 4711);
        EXPECT_EQ(r.model, "Q7x1");
        EXPECT_EQ(r.program, "q720");
        EXPECT_EQ(r.file, plant);
    }
    HistoryStore store;
    ASSERT_TRUE(store.Open(dir.Path("history.sqlite")));
    // `records[1]` is the read, and its stored parameters must load back as the set the instrument
    // held (42.0).
    CConfig read;
    ASSERT_EQ(LoadConfig(store.Load(records[1].id)->parameters, read).status,
              ConfigLoadResult::Status::Ok);
    EXPECT_EQ(read.machineFactor, 42.0) << "the set as the instrument held it";
}

TEST_F(HistoryRecording, AHistoryThatCannotBeWrittenIsToldOnceARun) {
    dir.Write("plain-file", "not a folder");
    const QString database = dir.Path("plain-file/history.sqlite");
    Set("Settings", "HistoryDatabase", database);
    ConnectInstrument();
    ASSERT_TRUE(Start());
    // Answers are used in box order: Yes to the first write's question, Ok to the history warning,
    // Yes to the second write's question. A second warning would find no answer left.
    messages.Expect(BoxAnswer::Yes);
    messages.Expect(BoxAnswer::Ok);
    messages.Expect(BoxAnswer::Yes);
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(Frame().RunCommand(ID_WRITE_PARAMETERS));
    const std::vector<QString> lines = messages.Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], kWriteQuestion);
    EXPECT_TRUE(lines[1].startsWith("Tachometer Q720: The operation was done, but it could not be "
                                    "added to the commissioning history.\n-> The history "
                                    "database " +
                                    database + " cannot be opened: "))
        << lines[1].toStdString();
    // Box 1 is the history warning that follows the first write's question.
    EXPECT_EQ(messages.Boxes()[1].icon, BoxIcon::Warning);
    EXPECT_EQ(lines[2], kWriteQuestion);
    // A count of 0 shows that the write reached the instrument even though recording it failed.
    EXPECT_EQ(Doc().Config().unwrittenChanges, 0u) << "the write itself stands";
}

TEST_F(HistoryWindowCommand, FiltersBySerialNumberAndOpensARecordAsANewDocument) {
    std::vector<int64_t> ids;
    {
        HistoryStore store;
        ASSERT_TRUE(store.Open(dir.Path("history.sqlite")));
        // Serial 1001 is recorded twice, so filtering on it leaves two rows. Each factor tells
        // later which record was opened.
        for (auto [serial, factor] : {std::pair{1001, 1.5}, {1002, 2.5}, {1001, 3.5}}) {
            CConfig config;
            config.machineFactor = factor;
            HistoryRecord r;
            r.operation = HistoryOperation::WriteParameters;
            r.model = "Q7x1";
            r.serialNumber = serial;
            r.firmware = 1.24;
            r.program = "q720ctl";
            r.file = "/plant/line.qxc";
            r.parameters = StoreConfig(config);
            ASSERT_TRUE(store.Record(r));
            // `Record` has filled in `r.id`. The ids are kept to check the rows' Record column.
            ids.push_back(r.id);
        }
    }
    ASSERT_TRUE(Start());
    // This leaves the document modified, so opening a record first asks whether to save it.
    EditParameter(9.0);
    const auto cell = [](HistoryWindow& w, int row, int column) {
        return w.Rows().model()->index(row, column).data().toString();
    };
    // The handler is set up before the command below, which brings the window up.
    WhenModal<HistoryWindow>([&](HistoryWindow& w) {
        EXPECT_EQ(w.Rows().model()->rowCount(), 3);
        EXPECT_EQ(w.Status().text(), "3 records");
        QTest::keyClicks(&w.Filter(), "1001");
        ASSERT_EQ(w.Rows().model()->rowCount(), 2);
        EXPECT_EQ(w.Status().text(), "2 records");
        // The filtered rows are newest first: ids[2] is row 0 and ids[0], whose factor is 1.5, is
        // row 1.
        EXPECT_EQ(cell(w, 0, HistoryModel::Record), QString::number(ids[2]));
        EXPECT_EQ(cell(w, 1, HistoryModel::Record), QString::number(ids[0]));
        EXPECT_EQ(cell(w, 1, HistoryModel::Operation), "Write Parameters");
        EXPECT_EQ(cell(w, 1, HistoryModel::SerialNumber), "1001");
        EXPECT_EQ(w.Rows().model()->headerData(HistoryModel::SerialNumber, Qt::Horizontal),
                  "Serial Number");
        EXPECT_EQ(cell(w, 1, HistoryModel::Firmware), "1.24");
        EXPECT_EQ(cell(w, 1, HistoryModel::File), "/plant/line.qxc");
        // Chooses row 1, the first record, so the new document must carry its factor of 1.5.
        w.Rows().setCurrentIndex(w.Rows().model()->index(1, 0));
        ASSERT_TRUE(w.OpenButton().isEnabled());
        QTest::mouseClick(&w.OpenButton(), Qt::LeftButton);
    });
    // A No keeps the edited document unsaved, and the opened record then replaces it.
    messages.Expect(BoxAnswer::No); // do not save the edited document
    ASSERT_TRUE(Frame().RunCommand(ID_FILE_HISTORY));
    ASSERT_EQ(messages.Boxes().size(), 1u);
    EXPECT_TRUE(messages.Boxes()[0].text.startsWith("Save changes"))
        << messages.Boxes()[0].text.toStdString();
    EXPECT_EQ(Doc().Config().machineFactor, 1.5);
    EXPECT_TRUE(Doc().PathName().isEmpty()) << "a new document, never the recorded file";
    EXPECT_TRUE(Doc().IsModified());
}

TEST_F(HistoryWindowCommand, ClosingItLeavesTheDocumentAlone) {
    ASSERT_TRUE(Start());
    EditParameter(9.0);
    WhenModal<HistoryWindow>([](HistoryWindow& w) {
        // With no store file yet, the list is empty and Open has nothing to act on.
        EXPECT_EQ(w.Rows().model()->rowCount(), 0);
        EXPECT_FALSE(w.OpenButton().isEnabled());
        w.reject();
    });
    ASSERT_TRUE(Frame().RunCommand(ID_FILE_HISTORY));
    EXPECT_TRUE(messages.Boxes().empty());
    EXPECT_EQ(Doc().Config().machineFactor, 9.0);
    // Opening the window only to look must not create the database file.
    EXPECT_FALSE(QFile::exists(dir.Path("history.sqlite"))) << "looking makes no history";
}

// A line break in a recorded file name would cut the row's text short; an escape sequence in
// the model text is no business of the window's either.
TEST_F(HistoryWindowCommand, RecordedControlCharactersAreShownEscaped) {
    {
        HistoryStore store;
        ASSERT_TRUE(store.Open(dir.Path("history.sqlite")));
        HistoryRecord r;
        r.model = "Q7\x1b[2J";
        r.program = "q720\tctl";
        // After the line break, the text mimics a further row, which is the case this test checks.
        r.file = "/plant/a\n    99  forged.qxc";
        ASSERT_TRUE(store.Record(r));
    }
    ASSERT_TRUE(Start());
    WhenModal<HistoryWindow>([](HistoryWindow& w) {
        const auto cell = [&](int column) { return w.Rows().model()->index(0, column).data(); };
        // Each control character shows as its escape: `\n`, `\x1b` and `\t`.
        EXPECT_EQ(cell(HistoryModel::File), "/plant/a\\n    99  forged.qxc");
        EXPECT_EQ(cell(HistoryModel::Type), "Q7\\x1b[2J");
        EXPECT_EQ(cell(HistoryModel::Program), "q720\\tctl");
        w.reject();
    });
    ASSERT_TRUE(Frame().RunCommand(ID_FILE_HISTORY));
}

// A folder named as a file, or a configuration file named by mistake: a warning, and the file
// is left as it is (never set aside).
TEST_F(HistoryWindowCommand, AHistoryThatCannotBeOpenedIsOneWarningAndNoWindow) {
    dir.Write("plain-file", "not a folder");
    const QString plant = WriteConfigFile("plant.qxc");
    // The file's bytes are kept to prove below that a failed open leaves it unchanged.
    const QByteArray bytes = dir.ReadAll("plant.qxc");
    ASSERT_TRUE(Start());
    for (const auto& [database, reason] :
         {std::pair{dir.Path("plain-file/history.sqlite"), QString()},
          std::pair{plant, QString("it is not an SQLite database")}}) {
        SCOPED_TRACE(database.toStdString());
        Set("Settings", "HistoryDatabase", database);
        // Clearing makes `Boxes()[0]` this case's box and leaves the Ok answer for this case
        // alone.
        messages.Clear();
        messages.Expect(BoxAnswer::Ok);
        // Were a window to come up, it would wait for ever; close it so the test fails instead.
        QTimer::singleShot(500, [] {
            if (auto* w = qobject_cast<HistoryWindow*>(QApplication::activeModalWidget()))
                w->reject();
        });
        ASSERT_TRUE(Frame().RunCommand(ID_FILE_HISTORY));
        ASSERT_EQ(messages.Boxes().size(), 1u);
        EXPECT_EQ(messages.Boxes()[0].caption, "Commissioning History");
        EXPECT_EQ(messages.Boxes()[0].icon, BoxIcon::Warning);
        EXPECT_TRUE(messages.Boxes()[0].text.startsWith("The history database " + database +
                                                        " cannot be opened: " + reason))
            << messages.Boxes()[0].text.toStdString();
    }
    EXPECT_TRUE(dir.ReadAll("plant.qxc") == bytes);
    // No renamed copy of the configuration file may be left beside it.
    EXPECT_TRUE(QDir(dir.Path(".")).entryList({"*.damaged-*"}).isEmpty());
}
