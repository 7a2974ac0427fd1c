/*
 * Tests the document side of the main window. This covers the title, Save and Save As, the save
 * question before a modified document is replaced, Open and its failures, and the recent file list
 * with its stored entries. It also covers opening by drag and drop or by a desktop open request,
 * and the folder File > Open starts in. Tests drive the program through RunCommand or the document
 * manager. They queue box answers in the recorder and file dialog answers with AnswerFileDialog
 * before the command, then check the disk by parsing the written file with LoadConfig.
 */
#include "app_fixture.h"

#include "app/recent_file_list.h"
#include "app/single_document.h"
#include "model/config_file.h"
#include "model/string_table.h"

#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileOpenEvent>
#include <QMimeData>
#include <QUrl>

using namespace q720;
using namespace q720::test;

// Suites named after the behaviour they check, all on the program fixture.
namespace {
using WindowTitle = AppTest;
using SaveCommand = AppTest;
using OpenCommand = AppTest;
using RecentFiles = AppTest;
using OpenFromOutside = AppTest;
using OpenStartFolder = AppTest;
} // namespace

namespace {

// A file that cannot be opened or parsed is reported as a test failure. The default Machine Factor
// of an empty CConfig is then returned, so the caller's comparison fails as well.
double StoredFactor(const QString& path) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    CConfig config;
    EXPECT_EQ(LoadConfig(f.readAll(), config).status, ConfigLoadResult::Status::Ok);
    return config.machineFactor;
}

} // namespace

TEST_F(WindowTitle, TitleFollowsNewSaveAsAndOpen) {
    ASSERT_TRUE(Start());
    EXPECT_EQ(Frame().windowTitle(), "NoName - Tachometer Q720");

    EditParameter(3.0);
    AnswerFileDialog(dir.Path("line3")); // the extension is added
    ASSERT_TRUE(Frame().RunCommand(ID_FILE_SAVE_AS));
    EXPECT_EQ(Frame().windowTitle(), "line3.qxc - Tachometer Q720");
    // The factor is read back from disk, not from the document, so this proves Save As really
    // wrote the file.
    EXPECT_EQ(StoredFactor(dir.Path("line3.qxc")), 3.0);
    EXPECT_FALSE(Doc().IsModified());
    EXPECT_FALSE(Doc().isNewDocument);

    // No save question appears: the document was just saved. The empty box list at the end checks
    // this.
    ASSERT_TRUE(Frame().RunCommand(ID_FILE_NEW));
    EXPECT_EQ(Frame().windowTitle(), "NoName - Tachometer Q720");
    EXPECT_EQ(Doc().Config().machineFactor, CConfig().machineFactor);

    AnswerFileDialog(dir.Path("line3.qxc"));
    ASSERT_TRUE(Frame().RunCommand(ID_FILE_OPEN));
    EXPECT_EQ(Frame().windowTitle(), "line3.qxc - Tachometer Q720");
    EXPECT_EQ(Doc().Config().machineFactor, 3.0);
    EXPECT_TRUE(messages.Boxes().empty());
}

TEST_F(SaveCommand, SaveIsEnabledOnlyWhenModifiedAndWritesTheOpenFile) {
    const QString path = WriteConfigFile("a.qxc", 1.0);
    ASSERT_TRUE(StartWith(path));
    // UpdateCommandUI refreshes the actions' enabled states, which the checks below read.
    Frame().UpdateCommandUI();
    EXPECT_FALSE(Frame().Action(ID_FILE_SAVE)->isEnabled());
    EditParameter(8.0);
    Frame().UpdateCommandUI();
    EXPECT_TRUE(Frame().Action(ID_FILE_SAVE)->isEnabled());
    ASSERT_TRUE(Frame().RunCommand(ID_FILE_SAVE)); // no dialog: the file has its name
    EXPECT_EQ(StoredFactor(path), 8.0);
    // This check runs without UpdateCommandUI, so the save itself must leave the action disabled
    // again.
    EXPECT_FALSE(Frame().Action(ID_FILE_SAVE)->isEnabled());
}

namespace {

struct SaveQuestionCase {
    const char* name;
    BoxAnswer answer;
    // Together the two flags tell the answers apart. Cancel keeps everything, No replaces without
    // writing, and Yes writes and then replaces.
    bool replaced;    // the New went ahead
    bool fileWritten; // the changes reached the file
};

const SaveQuestionCase kSaveQuestionCases[] = {
    {"Cancel", BoxAnswer::Cancel, false, false},
    {"No", BoxAnswer::No, true, false},
    {"Yes", BoxAnswer::Yes, true, true},
};

// Failure messages name the case, not its bytes.
void PrintTo(const SaveQuestionCase& c, std::ostream* os) {
    *os << c.name;
}

class SaveQuestion : public AppTest, public ::testing::WithParamInterface<SaveQuestionCase> {};

} // namespace

TEST_P(SaveQuestion, BeforeNewReplacesTheContents) {
    const SaveQuestionCase& c = GetParam();
    const QString path = WriteConfigFile("a.qxc", 1.0);
    ASSERT_TRUE(StartWith(path));
    EditParameter(6.0);
    messages.Expect(c.answer);
    Frame().RunCommand(ID_FILE_NEW);

    ASSERT_EQ(messages.Boxes().size(), 1u);
    const MessageRecorder::Box& box = messages.Boxes()[0];
    // The question names the file in native separators, or NoName for a document never saved.
    EXPECT_EQ(box.text, QStringLiteral("Save changes to %1?").arg(QDir::toNativeSeparators(path)));
    EXPECT_EQ(box.caption, "Tachometer Q720");
    EXPECT_EQ(box.buttons, BoxButtons::YesNoCancel);
    EXPECT_EQ(box.icon, BoxIcon::Question);
    // The question sounds exactly one beep, of the question kind.
    EXPECT_EQ(messages.Beeps(), std::vector<BeepKind>{BeepKind::Question});

    EXPECT_EQ(Doc().isNewDocument, c.replaced);
    EXPECT_EQ(Doc().Config().machineFactor, c.replaced ? CConfig().machineFactor : 6.0);
    EXPECT_EQ(Frame().windowTitle(),
              c.replaced ? "NoName - Tachometer Q720" : "a.qxc - Tachometer Q720");
    // Only Yes puts the edited 6.0 on disk. Otherwise the file keeps the 1.0 it was written with.
    EXPECT_EQ(StoredFactor(path), c.fileWritten ? 6.0 : 1.0);
}

INSTANTIATE_TEST_SUITE_P(, SaveQuestion, ::testing::ValuesIn(kSaveQuestionCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveCommand, SavingANewDocumentAsksForAName) {
    ASSERT_TRUE(Start());
    EditParameter(4.0);
    messages.Expect(BoxAnswer::Yes); // "Save changes to NoName?"
    AnswerFileDialog(QString());     // ... but the file dialog is cancelled
    // Yes followed by a cancelled file dialog makes close fail with one box only. The edit stays
    // unsaved, and the second attempt below saves it to kept.qxc.
    EXPECT_FALSE(Frame().close());
    ASSERT_EQ(messages.Boxes().size(), 1u);
    EXPECT_EQ(messages.Boxes()[0].text, "Save changes to NoName?");
    EXPECT_TRUE(Doc().IsModified());

    messages.Expect(BoxAnswer::Yes);
    AnswerFileDialog(dir.Path("kept.qxc"));
    EXPECT_TRUE(Frame().close());
    EXPECT_EQ(StoredFactor(dir.Path("kept.qxc")), 4.0);
}

TEST_F(OpenCommand, OpeningTheOpenFileReadsItAgainFromDisk) {
    const QString path = WriteConfigFile("a.qxc", 1.0);
    ASSERT_TRUE(StartWith(path));
    EditParameter(2.0);
    WriteConfigFile("a.qxc", 7.0); // changed behind the program's back

    messages.Expect(BoxAnswer::No); // unsaved edits: "Save changes to ...?"
    // Opening the path already open is not skipped. After the No discards the edit, the file is
    // read from disk again and yields the 7.0 written behind the program's back.
    ASSERT_TRUE(app->Documents().OpenDocumentFile(path));
    EXPECT_EQ(messages.Boxes().size(), 1u);
    EXPECT_EQ(Doc().Config().machineFactor, 7.0);
    EXPECT_FALSE(Doc().IsModified());
    EXPECT_EQ(Frame().windowTitle(), "a.qxc - Tachometer Q720");
}

TEST_F(OpenCommand, RefusedOpenLeavesANewDocument) {
    const QString good = WriteConfigFile("good.qxc", 3.0);
    ASSERT_TRUE(StartWith(good));
    // Exactly 29 bytes are written, an explicit length that keeps the content byte for byte.
    // LoadConfig refuses this content.
    dir.Write("bad.qxc", QByteArray("\x17Q720-Configuration-File\x04"
                                    "1.16",
                                    29));
    messages.Expect(BoxAnswer::Ok);
    EXPECT_FALSE(app->Documents().OpenDocumentFile(dir.Path("bad.qxc")));
    EXPECT_EQ(messages.Lines().at(0).left(10), "File open:");
    // A refused file leaves a new NoName document, not the file that was open before. The refused
    // path does not enter the recent list either.
    EXPECT_EQ(Frame().windowTitle(), "NoName - Tachometer Q720");
    EXPECT_TRUE(Doc().isNewDocument);
    EXPECT_EQ(app->RecentFiles().Entries(), QStringList{good});
}

TEST_F(OpenCommand, UnreadableOpenKeepsTheDocument) {
    const QString good = WriteConfigFile("good.qxc", 3.0);
    ASSERT_TRUE(StartWith(good));
    messages.Expect(BoxAnswer::Ok);
    // A path that cannot be read is told in a box and leaves the open document as it was, with its
    // path and values.
    EXPECT_FALSE(app->Documents().OpenDocumentFile(dir.Path("gone.qxc")));
    EXPECT_EQ(Frame().windowTitle(), "good.qxc - Tachometer Q720");
    EXPECT_EQ(Doc().currentFilePath, good);
    EXPECT_EQ(Doc().Config().machineFactor, 3.0);
}

TEST_F(RecentFiles, RecentFileListKeepsTheFourLatestAndOpensThem) {
    ASSERT_TRUE(Start());
    QStringList paths;
    for (int i = 1; i <= 5; ++i) {
        paths << WriteConfigFile(QStringLiteral("f%1.qxc").arg(i), i);
        ASSERT_TRUE(app->Documents().OpenDocumentFile(paths.last()));
    }
    ASSERT_TRUE(app->Documents().OpenDocumentFile(paths[2])); // moves up, not in twice
    // Opening f3 again moves it to the front instead of adding it twice. With room for four, f1
    // drops out, giving f3, f5, f4, f2. These are stored as File1 to File4.
    const QStringList expected{paths[2], paths[4], paths[3], paths[1]};
    EXPECT_EQ(app->RecentFiles().Entries(), expected);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Stored("Recent File List", QStringLiteral("File%1").arg(i + 1)).toString(),
                  expected[i]);

    Frame().UpdateCommandUI();
    // The second entry is f5. Its action shows "&2 " and the native path, and triggering it opens
    // f5 with Machine Factor 5.
    QAction* second = Frame().Action(ID_FILE_MRU_FILE1 + 1);
    EXPECT_TRUE(second->isVisible());
    EXPECT_EQ(second->text(), "&2 " + QDir::toNativeSeparators(paths[4]));
    second->trigger();
    EXPECT_EQ(Doc().Config().machineFactor, 5.0);

    // Read back at the next start.
    app.reset();
    ASSERT_TRUE(Start());
    // Triggering f5 moved it to the front before the restart, giving f5, f3, f4, f2. The new start
    // reads the list back from the store without an ExitInstance.
    EXPECT_EQ(app->RecentFiles().Entries(), (QStringList{paths[4], paths[2], paths[3], paths[1]}));
}

TEST_F(RecentFiles, RecentFileThatVanishedLeavesTheList) {
    const QString path = WriteConfigFile("a.qxc");
    ASSERT_TRUE(StartWith(path));
    // New first, so the vanished file is not the open document when its entry is used.
    ASSERT_TRUE(Frame().RunCommand(ID_FILE_NEW));
    QFile::remove(path);
    messages.Expect(BoxAnswer::Ok);
    Frame().RunCommand(ID_FILE_MRU_FILE1);
    // The failed open drops the entry both from the list and from the store.
    EXPECT_TRUE(app->RecentFiles().Entries().isEmpty());
    EXPECT_FALSE(Stored("Recent File List", "File1").isValid());
}

TEST_F(OpenFromOutside, DroppedFileIsOpened) {
    const QString path = WriteConfigFile("dropped.qxc", 9.0);
    ASSERT_TRUE(Start());
    EXPECT_TRUE(Frame().acceptDrops());
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&Frame(), &enter);
    // The drop is delivered only if the drag enter was accepted, so both events are checked.
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&Frame(), &drop);
    EXPECT_EQ(Doc().Config().machineFactor, 9.0);
    EXPECT_EQ(Frame().windowTitle(), "dropped.qxc - Tachometer Q720");
}

TEST_F(OpenFromOutside, DesktopShellOpenRequestOpensTheFile) {
    const QString path = WriteConfigFile("shell.qxc", 11.0);
    ASSERT_TRUE(Start());
    QFileOpenEvent request(path);
    // The request goes to the application object, not to the window.
    QApplication::sendEvent(qApp, &request);
    EXPECT_EQ(Doc().Config().machineFactor, 11.0);
}

// File > Open starts in the folder of the file last opened or saved, kept across runs; a folder
// that has gone since leaves its nearest parent.
TEST_F(OpenStartFolder, OpenStartsInTheFolderOfTheFileLastOpenedOrSaved) {
    QDir().mkpath(dir.Path("plant/line3"));
    QDir().mkpath(dir.Path("saved"));
    const QString opened = WriteConfigFile("plant/line3/pump.qxc");
    QString startedIn;
    // Queues a handler that records the folder the Open dialog starts in and cancels the dialog.
    // It then runs File > Open, which succeeds even when cancelled.
    const auto openDialogFolder = [this, &startedIn] {
        WhenModal<QFileDialog>([&startedIn](QFileDialog& d) {
            startedIn = d.directory().absolutePath();
            d.reject();
        });
        EXPECT_TRUE(Frame().RunCommand(ID_FILE_OPEN));
        return startedIn;
    };

    ASSERT_TRUE(StartWith(opened));
    EXPECT_EQ(openDialogFolder(), QFileInfo(dir.Path("plant/line3")).absoluteFilePath());

    AnswerFileDialog(dir.Path("saved/copy.qxc"));
    ASSERT_TRUE(Frame().RunCommand(ID_FILE_SAVE_AS));
    EXPECT_EQ(openDialogFolder(), QFileInfo(dir.Path("saved")).absoluteFilePath());

    // The next run remembers it.
    app->ExitInstance();
    app.reset();
    ASSERT_TRUE(Start());
    EXPECT_EQ(openDialogFolder(), QFileInfo(dir.Path("saved")).absoluteFilePath());

    // Gone since: its parent.
    QDir(dir.Path("saved")).removeRecursively();
    // absolutePath of the removed folder's path is its parent, here the temporary folder.
    EXPECT_EQ(openDialogFolder(), QFileInfo(dir.Path("saved")).absolutePath());
}
