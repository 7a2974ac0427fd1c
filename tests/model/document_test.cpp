/*
 * Tests how CQX1720_Document creates, saves and opens configuration files, with messages caught by
 * a MessageRecorder and files kept in a TempDir. FailingStore is a FileStore whose write, sync or
 * rename fails with a chosen errno, and it is handed to the document to test failed saves. The
 * tests check change flags, title, path and the new-document state after each step, and what
 * refused or missing files report. They also check that a failed save keeps the previous file and
 * leaves no temporary behind.
 */
#include "model/config_fields.h"
#include "model/config_file.h"
#include "model/document.h"
#include "support/message_recorder.h"
#include "support/temp_dir.h"

#include <cerrno>
#include <gtest/gtest.h>

using namespace q720;
using q720::test::MessageRecorder;
using q720::test::TempDir;

namespace {

// Fails one step of a save as a disk would: a write half way, the sync, or the rename.
class FailingStore : public FileStore {
public:
    enum class Step { Write, Sync, Replace };
    FailingStore(Step step, int error) : step_(step), error_(error) {}

protected:
    // The first call writes half the chunk and returns that count, so the caller must loop. The
    // following call fails, like a disk filling during the write.
    qint64 WriteChunk(int fd, const char* data, qint64 size) override {
        if (step_ != Step::Write)
            return FileStore::WriteChunk(fd, data, size);
        if (written_ > 0)
            return Fail();
        written_ = FileStore::WriteChunk(fd, data, size / 2);
        return written_;
    }
    int SyncFile(int fd) override { return step_ == Step::Sync ? Fail() : FileStore::SyncFile(fd); }
    int Replace(const char* from, const char* to) override {
        return step_ == Step::Replace ? Fail() : FileStore::Replace(from, to);
    }

private:
    int Fail() const {
        // errno is set before -1 is returned, as a system call would, so the save's message can
        // name the reason.
        errno = error_;
        return -1;
    }
    Step step_;
    int error_;
    qint64 written_ = 0;
};

class NewOpenAndSave : public ::testing::Test {
protected:
    MessageRecorder messages;
    TempDir dir;
};

} // namespace

TEST_F(NewOpenAndSave, NewGivesStandardParametersAndKeepsTheDeviceRecord) {
    CQX1720_Document doc(messages);
    // Every piece of state is moved off its standard value first, so OnNewDocument is seen
    // resetting each one.
    doc.Config().SetIfChanged(doc.Config().machineFactor, 5.0);
    doc.DeviceInfo().serialNumber = 4711;
    doc.deviceKnownBits = 1;
    doc.isNewDocument = false;
    doc.currentFilePath = "x.qxc";
    doc.SetModifiedFlag(true);

    doc.OnNewDocument();
    EXPECT_TRUE(SameParameters(doc.Config(), CConfig{}));
    EXPECT_EQ(doc.Config().unwrittenChanges, 0u);
    EXPECT_EQ(doc.Config().unsavedChanges, 0u);
    EXPECT_EQ(doc.deviceKnownBits, 0);
    EXPECT_EQ(doc.currentModule, 0);
    EXPECT_TRUE(doc.isNewDocument);
    EXPECT_EQ(doc.currentFilePath, "");
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.Title(), "NoName");
    // The device record is not part of the parameters and survives a new document.
    EXPECT_EQ(doc.DeviceInfo().serialNumber, 4711);
    EXPECT_TRUE(messages.Boxes().empty());
}

TEST_F(NewOpenAndSave, SaveThenOpen) {
    CQX1720_Document doc(messages);
    doc.Config().SetIfChanged(doc.Config().configName, QByteArray("NAME"));
    ASSERT_TRUE(doc.OnSaveDocument(dir.Path("a.qxc")));
    EXPECT_EQ(doc.currentFilePath, dir.Path("a.qxc"));
    EXPECT_FALSE(doc.isNewDocument);
    EXPECT_EQ(doc.Config().unsavedChanges, 0u);
    EXPECT_EQ(doc.Config().unwrittenChanges, 1u) << "saving says nothing about the instrument";
    EXPECT_EQ(doc.Title(), "a.qxc");
    // The 201 standard bytes plus the four bytes of NAME.
    EXPECT_EQ(dir.ReadAll("a.qxc").size(), 205);

    CQX1720_Document other(messages);
    // The other document starts with a change, so the open is seen replacing it with the file's
    // values.
    other.Config().SetIfChanged(other.Config().machineFactor, 3.0);
    ASSERT_TRUE(other.OnOpenDocument(dir.Path("a.qxc")));
    EXPECT_EQ(other.Config().configName, "NAME");
    EXPECT_EQ(other.Config().machineFactor, 1.0);
    EXPECT_EQ(other.Config().unwrittenChanges, 0u);
    EXPECT_EQ(other.Config().unsavedChanges, 0u);
    EXPECT_FALSE(other.isNewDocument);
    EXPECT_FALSE(other.IsModified());
    EXPECT_EQ(other.FileVersion(), "1.15");
    EXPECT_TRUE(messages.Boxes().empty());
}

TEST_F(NewOpenAndSave, RefusedFilesReportAndLeaveANewDocument) {
    QByteArray good = StoreConfig(CConfig{});
    const QString newer =
        "This Q720 configuration file has been stored with a newer Q720 application (Version "
        "1.16). Your Q720 application (Version 1.16) can't open this Q720 configuration file !";
    struct Case {
        const char* what;
        QByteArray bytes;
        QString line;
        BeepKind beep;
        BoxIcon icon;
    };
    // A truncated file only warns, while a wrong header or a newer version is an error.
    const Case cases[] = {
        {"wrong header", QByteArray(good).replace(1, 4, "QX17"),
         "File open: This file is not a Q720 configuration file !", BeepKind::Error,
         BoxIcon::Error},
        {"newer version", QByteArray(good).replace(25, 4, "1.16"), "File open: " + newer,
         BeepKind::Error, BoxIcon::Error},
        {"truncated", good.left(150), "Tachometer Q720: Unexpected file format.", BeepKind::Warning,
         BoxIcon::Warning},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        messages.Clear();
        dir.Write("bad.qxc", k.bytes);
        CQX1720_Document doc(messages);
        doc.Config().SetIfChanged(doc.Config().machineFactor, 3.0);
        // The document is first saved to give it a file and a title, so the refused open is seen
        // dropping both.
        ASSERT_TRUE(doc.OnSaveDocument(dir.Path("mine.qxc")));
        doc.SetModifiedFlag(true);

        // The recorder answers the coming message box with OK.
        messages.Expect(BoxAnswer::Ok);
        EXPECT_FALSE(doc.OnOpenDocument(dir.Path("bad.qxc")));
        ASSERT_EQ(messages.Lines().size(), 1u);
        EXPECT_EQ(messages.Lines()[0], k.line);
        EXPECT_EQ(messages.Boxes()[0].icon, k.icon);
        EXPECT_EQ(messages.Boxes()[0].owner, BoxOwner::MainWindow);
        EXPECT_EQ(messages.Beeps(), std::vector<BeepKind>{k.beep});
        // After a refused file the document falls back to a new, standard, unnamed one.
        EXPECT_TRUE(SameParameters(doc.Config(), CConfig{}));
        EXPECT_EQ(doc.Title(), "NoName");
        EXPECT_TRUE(doc.isNewDocument);
        EXPECT_FALSE(doc.IsModified());
    }
}

TEST_F(NewOpenAndSave, AFileThatCannotBeOpenedLeavesTheDocumentAsItWas) {
    CQX1720_Document doc(messages);
    doc.Config().SetIfChanged(doc.Config().machineFactor, 3.0);
    ASSERT_TRUE(doc.OnSaveDocument(dir.Path("mine.qxc")));
    messages.Expect(BoxAnswer::Ok);
    // A file that cannot be opened at all, unlike a refused one, leaves the document's values and
    // title as they were.
    EXPECT_FALSE(doc.OnOpenDocument(dir.Path("missing.qxc")));
    EXPECT_EQ(messages.Lines(), std::vector<QString>{"Tachometer Q720: Failed to open document."});
    EXPECT_EQ(doc.Config().machineFactor, 3.0);
    EXPECT_EQ(doc.Title(), "mine.qxc");
}

TEST_F(NewOpenAndSave, AFailedSaveKeepsThePreviousFileAndSaysWhy) {
    using Step = FailingStore::Step;
    struct Case {
        const char* what;
        Step step;
        int error;
        const char* reason;
    };
    const Case cases[] = {
        {"disk full half way", Step::Write, ENOSPC, "No space left on device"},
        {"sync refused", Step::Sync, EIO, "Input/output error"},
        {"rename refused", Step::Replace, EACCES, "Permission denied"},
    };
    const QByteArray before = "previous contents, byte for byte";
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        messages.Clear();
        FailingStore failing(k.step, k.error);
        CQX1720_Document doc(messages, &failing);
        // The file is rewritten in each round, so every case starts from the same previous
        // contents.
        dir.Write("a.qxc", before);
        doc.Config().SetIfChanged(doc.Config().machineFactor, 3.0);
        doc.SetModifiedFlag(true);

        messages.Expect(BoxAnswer::Ok);
        EXPECT_FALSE(doc.OnSaveDocument(dir.Path("a.qxc")));
        // The message ends with the system's text for the errno that FailingStore set.
        EXPECT_EQ(messages.Lines(),
                  std::vector<QString>{QString("Tachometer Q720: Failed to save document.\n") +
                                       k.reason});
        EXPECT_EQ(dir.ReadAll("a.qxc"), before);
        EXPECT_EQ(QDir(dir.Path(".")).entryList(QDir::Files | QDir::Hidden), QStringList{"a.qxc"})
            << "no temporary file is left behind";
        EXPECT_EQ(doc.Config().unsavedChanges, 1u);
        EXPECT_TRUE(doc.IsModified());
        // The document was never saved, so it stays new.
        EXPECT_TRUE(doc.isNewDocument);
    }
}
