/*
 * Tests FileStore on a real file system: a full disk, the longest file name, symbolic links in
 * shared folders, a file owned by another user, FIFOs and folders, and saves killed part way. A
 * save writes a temporary file in the target's folder and renames it over the target. The tests
 * check that the old contents survive any failure and that no temporary is left. Cases that need
 * root, or a mountable tmpfs, are skipped otherwise.
 */
#include "model/config_file.h"
#include "model/document.h"
#include "model/file_store.h"
#include "support/message_recorder.h"
#include "support/temp_dir.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <future>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace q720;
using q720::test::MessageRecorder;
using q720::test::TempDir;

namespace {

// Any uid but ours: nobody's.
constexpr uid_t kOtherUid = 65534;

QByteArray Native(const QString& path) {
    // Gives the path as the bytes system calls take, in Qt's file name encoding.
    return QFile::encodeName(path);
}

// Files in a folder besides `keep`: a save must leave no temporary file behind.
QStringList Leftovers(const QString& folder, const QStringList& keep) {
    // QDir::Hidden is needed because temporary names begin with a dot, as .q720-Ab12Cd does below.
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& k : keep)
        names.removeAll(k);
    return names;
}

// A small tmpfs over a folder for the length of a test; unmounted however the test ends.
class SmallFileSystem {
public:
    SmallFileSystem(const QString& folder, const char* options) : folder_(Native(folder)) {
        mounted_ = ::mount("tmpfs", folder_.constData(), "tmpfs", 0, options) == 0;
        // The mount's errno is kept so the skip message can say why mounting failed.
        error_ = mounted_ ? 0 : errno;
    }
    ~SmallFileSystem() {
        if (mounted_)
            ::umount2(folder_.constData(), MNT_DETACH);
    }
    bool Mounted() const { return mounted_; }
    const char* Error() const { return std::strerror(error_); }

private:
    QByteArray folder_;
    bool mounted_ = false;
    int error_ = 0;
};

// Fills the file system holding `path` until a write is refused.
void Fill(const QString& path) {
    QFile f(path);
    // Unbuffered, so each block reaches the file system at once and the loop stops at the first
    // refused write.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    const QByteArray block(4096, 'x');
    while (f.write(block) > 0) {
    }
}

// Reads on another thread, so that a read waiting for a FIFO's writer fails the test instead of
// hanging it.
std::optional<QByteArray> BoundedRead(const QString& path) {
    auto pending = std::async(std::launch::async, [path] { return FileStore().Read(path); });
    if (pending.wait_for(std::chrono::seconds(20)) == std::future_status::timeout) {
        ADD_FAILURE() << "the read waits for a writer";
        // A writer that comes and goes lets the reader see the end of the file.
        ::close(::open(Native(path).constData(), O_WRONLY | O_NONBLOCK));
    }
    return pending.get();
}

class SafeFileWriting : public ::testing::Test {
protected:
    MessageRecorder messages;
    TempDir dir;
    const QByteArray before = StoreConfig(CConfig{});
};

} // namespace

TEST_F(SafeFileWriting, AFullDiskFailsTheSaveAndKeepsTheOldFile) {
    if (geteuid() != 0)
        GTEST_SKIP() << "mounting a small file system needs root";
    ASSERT_TRUE(QDir().mkpath(dir.Path("disk")));
    SmallFileSystem disk(dir.Path("disk"), "size=64k");
    if (!disk.Mounted())
        GTEST_SKIP() << "cannot mount a tmpfs here: " << disk.Error();
    dir.Write("disk/a.qxc", before);
    // With no space left, the temporary copy cannot be written, while the old file stays in place.
    Fill(dir.Path("disk/filler"));

    CQX1720_Document doc(messages);
    doc.Config().SetIfChanged(doc.Config().machineFactor, 2.0);
    messages.Expect(BoxAnswer::Ok);
    EXPECT_FALSE(doc.OnSaveDocument(dir.Path("disk/a.qxc")));
    EXPECT_EQ(messages.Lines(), std::vector<QString>{"Tachometer Q720: Failed to save "
                                                     "document.\nNo space left on device"});
    EXPECT_EQ(dir.ReadAll("disk/a.qxc"), before);
    EXPECT_EQ(Leftovers(dir.Path("disk"), {"a.qxc", "filler"}), QStringList());
}

TEST_F(SafeFileWriting, TheLongestNameCanBeSavedAgain) {
    // The temporary file must not need a longer name than the file itself.
    const QString name = QString(251, QLatin1Char('n')) + ".qxc";
    // 255 bytes is the longest name most Linux file systems allow.
    ASSERT_EQ(Native(name).size(), 255);
    FileStore store;
    ASSERT_TRUE(store.Write(dir.Path(name), before));
    const QByteArray after = before + "2";
    // The second save over an existing 255-byte name is where a temporary name longer than the
    // target would fail.
    EXPECT_TRUE(store.Write(dir.Path(name), after));
    EXPECT_EQ(dir.ReadAll(name), after);
    EXPECT_EQ(Leftovers(dir.Path("."), {name}), QStringList());

    // One byte more, and the system's reason is told.
    messages.Expect(BoxAnswer::Ok);
    CQX1720_Document doc(messages);
    // 256 bytes, so the system refuses the name and its ENAMETOOLONG text is shown.
    EXPECT_FALSE(doc.OnSaveDocument(dir.Path("x" + name)));
    EXPECT_EQ(
        messages.Lines(),
        std::vector<QString>{"Tachometer Q720: Failed to save document.\nFile name too long"});
    EXPECT_EQ(Leftovers(dir.Path("."), {name}), QStringList());
}

TEST_F(SafeFileWriting, LinksInSharedFoldersAreFollowedOnlyAsTheKernelWould) {
    const uid_t me = geteuid();
    struct Case {
        const char* what;
        mode_t folderMode;
        uid_t folderOwner;
        uid_t linkOwner;
        bool followed;
    };
    // In a sticky, world-writable folder a link is followed only if the saver or the folder's
    // owner made it. In a folder that is not sticky, any link is followed.
    const Case cases[] = {
        {"another user's link in a sticky shared folder", 01777, me, kOtherUid, false},
        {"my own link in a sticky shared folder", 01777, me, me, true},
        {"the shared folder's owner's link", 01777, kOtherUid, kOtherUid, true},
        {"another user's link in a folder that is not sticky", 0777, me, kOtherUid, true},
    };
    ASSERT_TRUE(QDir().mkpath(dir.Path("home")));
    const QString victim = dir.Path("home/victim.qxc");
    int skipped = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Without root, only the case where the saver owns both the folder and the link can be set
        // up.
        if (me != 0 && (k.folderOwner != me || k.linkOwner != me)) {
            ++skipped; // only root can make a link or folder another user's
            continue;
        }
        TempDir shared;
        const QByteArray folder = Native(shared.Path("."));
        ASSERT_EQ(::chmod(folder.constData(), k.folderMode), 0);
        ASSERT_EQ(::chown(folder.constData(), k.folderOwner, static_cast<gid_t>(-1)), 0);
        const QByteArray link = Native(shared.Path("planted.qxc"));
        ASSERT_EQ(::symlink(Native(victim).constData(), link.constData()), 0);
        ASSERT_EQ(::lchown(link.constData(), k.linkOwner, static_cast<gid_t>(-1)), 0);
        dir.Write("home/victim.qxc", before);

        FileStore store;
        QString error;
        const QByteArray saved = before + "new";
        // A followed link gets the new contents written to the victim and stays a link. A refused
        // one fails the save and leaves the victim untouched.
        EXPECT_EQ(store.Write(shared.Path("planted.qxc"), saved, &error), k.followed);
        EXPECT_EQ(dir.ReadAll("home/victim.qxc"), k.followed ? saved : before);
        EXPECT_TRUE(QFileInfo(shared.Path("planted.qxc")).isSymLink());
        EXPECT_EQ(error, k.followed ? QString()
                                    : shared.Path("planted.qxc") +
                                          " is a symbolic link that another user made in a "
                                          "shared folder: it is not followed.");
        EXPECT_EQ(Leftovers(shared.Path("."), {"planted.qxc"}), QStringList());
        EXPECT_EQ(Leftovers(dir.Path("home"), {"victim.qxc"}), QStringList());
    }
    if (skipped)
        GTEST_SKIP() << skipped << " cases need root to give a link to another user";
}

TEST_F(SafeFileWriting, RootSavingAUsersFileKeepsItsOwnerGroupAndMode) {
    if (geteuid() != 0)
        GTEST_SKIP() << "only root can save a file another user owns";
    dir.Write("user.qxc", before);
    const QByteArray path = Native(dir.Path("user.qxc"));
    ASSERT_EQ(::chown(path.constData(), kOtherUid, kOtherUid), 0);
    // A root-created temporary renamed over the file would otherwise leave it root's, with a fresh
    // mode.
    ASSERT_EQ(::chmod(path.constData(), 0640), 0);

    FileStore store;
    ASSERT_TRUE(store.Write(dir.Path("user.qxc"), before + "new"));
    struct stat st {};
    ASSERT_EQ(::stat(path.constData(), &st), 0);
    EXPECT_EQ(st.st_uid, kOtherUid);
    EXPECT_EQ(st.st_gid, kOtherUid);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(dir.ReadAll("user.qxc"), before + "new");
}

TEST_F(SafeFileWriting, OnlyRegularFilesAreReadOrReplaced) {
    const QByteArray fifo = Native(dir.Path("fifo.qxc"));
    ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
    ASSERT_TRUE(QDir().mkpath(dir.Path("folder.qxc")));
    FileStore store;
    for (const char* name : {"fifo.qxc", "folder.qxc"}) {
        SCOPED_TRACE(name);
        // A FIFO without a writer would block an ordinary open, hence the bounded read.
        EXPECT_EQ(BoundedRead(dir.Path(name)), std::nullopt);
        QString error;
        EXPECT_FALSE(store.Write(dir.Path(name), before, &error));
        EXPECT_EQ(error, dir.Path(name) + " is not a regular file.");
    }
    // /dev/null is a character device, not a regular file, and is refused too.
    EXPECT_EQ(store.Read("/dev/null"), std::nullopt);
    // folder.qxc is not listed because QDir::Files leaves out folders.
    EXPECT_EQ(Leftovers(dir.Path("."), {"fifo.qxc"}), QStringList());
}

// Saves killed at any moment leave no temporary file behind; what an older program's killed
// save left is cleared by the next save once it is surely not a save still running.
TEST_F(SafeFileWriting, KilledSavesLeaveNoTemporaryBehind) {
    dir.Write("plant.qxc", before);
    for (int round = 0; round < 30; ++round) {
        QProcess save;
        // Each round runs the command-line tool to change machineFactor in plant.qxc. It is killed
        // after 2000 + (round * 7919) % 40000 microseconds, e.g. about 9.9 ms in round 1, so kills
        // fall between 2 and 42 ms into the save.
        save.start(
            QStringLiteral(Q720_BIN_DIR "/q720ctl"),
            {"set", dir.Path("plant.qxc"), QStringLiteral("machineFactor=%1").arg(round + 2)});
        ASSERT_TRUE(save.waitForStarted());
        QThread::usleep(static_cast<unsigned long>(2000 + (round * 7919) % 40000));
        save.kill();
        save.waitForFinished();
    }
    EXPECT_EQ(Leftovers(dir.Path("."), {"plant.qxc"}), QStringList());
    CConfig loaded;
    EXPECT_EQ(LoadConfig(dir.ReadAll("plant.qxc"), loaded).status, ConfigLoadResult::Status::Ok)
        << "never a torn file";

    // Two files named like temporaries of a killed save. Only the one made an hour old is left
    // over for good.
    dir.Write(".q720-Ab12Cd", "stale");
    dir.Write(".q720-Ef34Gh", "running");
    const QByteArray stale = Native(dir.Path(".q720-Ab12Cd"));
    // Both access and modification times are set an hour back.
    const struct timespec times[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, stale.constData(), times, 0), 0);
    ASSERT_TRUE(FileStore().Write(dir.Path("plant.qxc"), before));
    // The fresh one may belong to a save still running, so the next save keeps it.
    EXPECT_EQ(Leftovers(dir.Path("."), {"plant.qxc"}), QStringList{".q720-Ef34Gh"});
}
