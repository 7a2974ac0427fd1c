// Every writer of the programs against the targets an attacker or a careless script puts in its
// way: each must leave the target as it was and say so, and none may hang.
#include "cli/ctl_process.h"
#include "comm/comm_log.h"
#include "comm/port_link.h"
#include "history/history_recorder.h"
#include "model/append_file.h"
#include "model/config_file.h"
#include "model/file_store.h"
#include "support/temp_dir.h"

#include <QSettings>
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <future>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using namespace q720;
using q720::test::TempDir;

namespace {

constexpr uid_t kNobody = 65534;

QByteArray Native(const QString& path) {
    return QFile::encodeName(path);
}

// A writer at work: true when it says it wrote the file.
struct Writer {
    const char* name;
    std::function<bool(const QString& path)> write;
};

const Writer kWriters[] = {
    {"configuration file",
     [](const QString& path) { return FileStore().Write(path, StoreConfig(CConfig{})); }},
    // The report needs a GUI application to draw its text: the command-line tool's.
    {"report PDF",
     [](const QString& path) {
         static const TempDir source;
         const QString file = source.Path("report.qxc");
         if (!QFileInfo::exists(file))
             FileStore().Write(file, StoreConfig(CConfig{}));
         return test::Ctl({"report", file, "-o", path}).exitCode == 0;
     }},
    {"record file (CSV)",
     [](const QString& path) {
         AppendFile file;
         return file.Open(path) && file.Append("time,value\n");
     }},
    {"communication trace",
     [](const QString& path) {
         const QFileInfo info(path);
         SetTraceDirectory(info.path());
         bool warned = false;
         SetTraceWarning([&warned](const QString&) { warned = true; });
         {
             CCommLog log;
             log.Open(info.fileName());
             const uint8_t frame[] = {'>', '0', '0'};
             log.DumpRequest(frame, sizeof frame);
         }
         SetTraceDirectory(QString());
         SetTraceWarning(nullptr);
         return !warned;
     }},
    {"history",
     [](const QString& path) {
         HistoryRecorder history(path, QStringLiteral("test"), nullptr);
         return history.Record(HistoryOperation::ReadParameters, CDeviceInfo{}, CConfig{},
                               QString());
     }},
    {"settings",
     [](const QString& path) {
         const std::unique_ptr<QSettings> store = OpenSettingsFile(path);
         store->setValue("Settings/DisplayInterval", 1000);
         store->sync();
         return store->status() == QSettings::NoError;
     }},
};

// What a target is before and after: its kind, and a regular file's bytes.
struct Look {
    mode_t type = 0;
    QByteArray bytes;
    bool operator==(const Look&) const = default;
};

Look LookAt(const QString& path) {
    struct stat st {};
    if (::lstat(Native(path).constData(), &st) != 0)
        return {};
    Look look{st.st_mode & S_IFMT, {}};
    if (S_ISREG(st.st_mode)) {
        QFile f(path);
        if (f.open(QIODevice::ReadOnly))
            look.bytes = f.readAll();
    }
    return look;
}

// Runs on another thread, so that a writer waiting for a FIFO fails the test rather than
// hanging it.
bool WriteWithin(const Writer& writer, const QString& path, const QString& fifo) {
    auto pending = std::async(std::launch::async, [&writer, path] { return writer.write(path); });
    if (pending.wait_for(std::chrono::seconds(20)) == std::future_status::timeout) {
        ADD_FAILURE() << writer.name << " waits on " << path.toStdString();
        // A reader that comes and goes lets the writer on.
        ::close(::open(Native(fifo).constData(), O_RDONLY | O_NONBLOCK));
    }
    return pending.get();
}

// A hostile target: where the writer is aimed, and the file it must leave alone.
struct Target {
    const char* what;
    bool needsRoot;
    // Makes the target in `dir`; returns the path to aim at and sets the path to watch.
    std::function<QString(const TempDir& dir, QString& watched)> make;
};

// A sticky folder that all may write, like /tmp, with another user's link in it to `to`.
QString PlantLink(const TempDir& dir, const QString& to) {
    const QString shared = dir.Path("shared");
    QDir().mkpath(shared);
    ::chmod(Native(shared).constData(), 01777);
    const QString link = shared + "/planted";
    EXPECT_EQ(::symlink(Native(to).constData(), Native(link).constData()), 0);
    EXPECT_EQ(::lchown(Native(link).constData(), kNobody, kNobody), 0);
    return link;
}

const Target kTargets[] = {
    {"a character device", true,
     [](const TempDir& dir, QString& watched) {
         watched = dir.Path("null");
         EXPECT_EQ(::mknod(Native(watched).constData(), S_IFCHR | 0666, makedev(1, 3)), 0);
         return watched;
     }},
    {"a FIFO", false,
     [](const TempDir& dir, QString& watched) {
         watched = dir.Path("fifo");
         EXPECT_EQ(::mkfifo(Native(watched).constData(), 0666), 0);
         return watched;
     }},
    {"a folder", false,
     [](const TempDir& dir, QString& watched) {
         watched = dir.Path("folder");
         QDir().mkpath(watched);
         return watched;
     }},
    {"another user's link in a shared folder, to a file", true,
     [](const TempDir& dir, QString& watched) {
         watched = dir.Path("victim");
         dir.Write("victim", "theirs");
         return PlantLink(dir, watched);
     }},
    {"another user's link in a shared folder, to a folder", true,
     [](const TempDir& dir, QString& watched) {
         QDir().mkpath(dir.Path("home"));
         watched = dir.Path("home/victim");
         dir.Write("home/victim", "theirs");
         return PlantLink(dir, dir.Path("home")) + "/victim";
     }},
};

} // namespace

TEST(HostileTargets, EveryWriterLeavesThemAsTheyWere) {
    const bool root = geteuid() == 0;
    int skipped = 0;
    for (const Target& target : kTargets) {
        if (target.needsRoot && !root) {
            ++skipped; // only root makes devices and gives links to other users
            continue;
        }
        for (const Writer& writer : kWriters) {
            SCOPED_TRACE(testing::Message() << writer.name << " onto " << target.what);
            TempDir dir;
            QString watched;
            const QString path = target.make(dir, watched);
            const Look before = LookAt(watched);
            EXPECT_FALSE(WriteWithin(writer, path, watched));
            EXPECT_EQ(LookAt(watched), before);
        }
    }
    if (skipped)
        GTEST_SKIP() << skipped << " targets need root: a device, links given to another user";
}

// A file the user may not write, in a folder all may write: replacing it through the folder
// would take it over. Checked as another user, since root may write any file.
TEST(HostileTargets, AFileTheUserMayNotWriteIsRefused) {
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to act as another user";
    for (const Writer& writer : kWriters) {
        SCOPED_TRACE(writer.name);
        TempDir dir;
        ::chmod(Native(dir.Path("")).constData(), 0777);
        dir.Write("mine", "keep");
        ::chmod(Native(dir.Path("mine")).constData(), 0444);
        ASSERT_EQ(::setegid(kNobody), 0);
        ASSERT_EQ(::seteuid(kNobody), 0);
        const bool written = writer.write(dir.Path("mine"));
        ASSERT_EQ(::seteuid(0), 0);
        ASSERT_EQ(::setegid(0), 0);
        EXPECT_FALSE(written);
        EXPECT_EQ(dir.ReadAll("mine"), "keep");
        struct stat st {};
        ASSERT_EQ(::stat(Native(dir.Path("mine")).constData(), &st), 0);
        EXPECT_EQ(st.st_uid, 0u) << "still root's";
    }
}

// A full disk: a whole file keeps its old content, a record file its last whole record.
TEST(HostileTargets, AFullDiskKeepsWhatWasThere) {
    if (geteuid() != 0)
        GTEST_SKIP() << "mounting a small file system needs root";
    TempDir dir;
    QDir().mkpath(dir.Path("disk"));
    const QByteArray disk = Native(dir.Path("disk"));
    if (::mount("tmpfs", disk.constData(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
    // A whole page of the file system: any byte more needs a block the disk no longer has.
    const QByteArray old(4096, 'o');
    for (const Writer& writer : kWriters) {
        SCOPED_TRACE(writer.name);
        const QString path = dir.Path("disk/target");
        dir.Write("disk/target", old);
        {
            QFile filler(dir.Path("disk/filler"));
            ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
            const QByteArray block(4096, 'x');
            while (filler.write(block) > 0) {
            }
        }
        EXPECT_FALSE(writer.write(path));
        EXPECT_TRUE(dir.ReadAll("disk/target") == old) << "the file changed";
        QFile::remove(dir.Path("disk/filler"));
        QFile::remove(path);
    }
    ::umount2(disk.constData(), MNT_DETACH);
}

// Another user's history behind a link they planted in /tmp: root's records must not land in it.
TEST(HostileTargets, AHistoryBehindAPlantedLinkIsNotRecordedInto) {
    if (geteuid() != 0)
        GTEST_SKIP() << "only root can give a link to another user";
    TempDir dir;
    QDir().mkpath(dir.Path("home"));
    const QString theirs = dir.Path("home/history.sqlite");
    const auto record = [](const QString& path) {
        HistoryRecorder history(path, QStringLiteral("test"), nullptr);
        return history.Record(HistoryOperation::ReadParameters, CDeviceInfo{}, CConfig{},
                              QString());
    };
    ASSERT_TRUE(record(theirs));
    const QString folderLink = PlantLink(dir, dir.Path("home"));
    EXPECT_FALSE(record(folderLink + "/history.sqlite"));
    QFile::remove(folderLink);
    EXPECT_FALSE(record(PlantLink(dir, theirs)));
    HistoryStore store;
    ASSERT_TRUE(store.Open(theirs, HistoryStore::Access::Look));
    EXPECT_EQ(store.List().value_or(std::vector<HistoryRecord>{}).size(), 1u);
}
