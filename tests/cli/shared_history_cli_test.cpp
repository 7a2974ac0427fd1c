// q720ctl with a team's shared history: the instrument's result first, the server after it and
// never for longer than the deadline, and the server left alone by every command that records
// nothing.
#include "cli/ctl_process.h"
#include "history/history_store.h"
#include "history/local_schema.h"
#include "support/pg_server.h"
#include "support/temp_dir.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <arpa/inet.h>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace q720;
using q720::test::Ctl;
using q720::test::CtlResult;
using q720::test::PgServer;
using q720::test::TempDir;

namespace {

// A settings folder whose history is `dir`/history.sqlite, shared with `uri`.
QString TeamSettings(const TempDir& dir, const QString& uri) {
    QDir().mkpath(dir.Path("home/Morvex"));
    QFile conf(dir.Path("home/Morvex/Tachometer Q720.conf"));
    EXPECT_TRUE(conf.open(QIODevice::WriteOnly));
    conf.write("[Settings]\nHistoryDatabase=" + dir.Path("history.sqlite").toUtf8() +
               "\nSharedHistory=" + uri.toUtf8() + "\n");
    return dir.Path("home");
}

// A server that takes connections and never answers them; it counts what came.
class SilentServer {
public:
    SilentServer() {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        EXPECT_EQ(::bind(fd_, reinterpret_cast<sockaddr*>(&address), size), 0);
        EXPECT_EQ(::listen(fd_, 16), 0);
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size);
        port_ = ntohs(address.sin_port);
    }
    ~SilentServer() {
        for (const int fd : taken_)
            ::close(fd);
        ::close(fd_);
    }
    int Port() const { return port_; }
    // Connections that came since the last look.
    int Taken() {
        int count = 0;
        for (int fd; (fd = ::accept(fd_, nullptr, nullptr)) >= 0; ++count)
            taken_.push_back(fd);
        return count;
    }

private:
    int fd_ = -1;
    int port_ = 0;
    std::vector<int> taken_;
};

QJsonArray Listed(const CtlResult& r) {
    return QJsonDocument::fromJson(r.out.toUtf8()).array();
}

class SharedHistoryCli : public ::testing::Test {
protected:
    void SetUp() override {
        server_ = PgServer::Get();
        if (!server_ && !PgServer::SkipReason().isEmpty())
            GTEST_SKIP() << PgServer::SkipReason().toStdString();
        ASSERT_TRUE(server_) << PgServer::Failure().toStdString();
        uri_ = server_->Uri(server_->NewDatabase());
    }
    PgServer* server_ = nullptr;
    QString uri_;
};

} // namespace

TEST(SharedHistoryCliNoServer, OnlyCommandsThatRecordReachTheServerAndNeverWaitLong) {
    SilentServer silent;
    TempDir dir;
    // libpq alone would wait 30 s for the silent server; q720ctl stops waiting at its deadline.
    const QString home = TeamSettings(
        dir, QStringLiteral("postgresql://team@127.0.0.1:%1/history?connect_timeout=30")
                 .arg(silent.Port()));
    const CtlResult read =
        Ctl({"read", "--simulate=no-pace,serial=815", "-o", dir.Path("read.qxc")}, home);
    EXPECT_EQ(read.exitCode, 0);
    EXPECT_TRUE(read.err.contains("did not answer within 3 s")) << read.err.toStdString();
    EXPECT_EQ(read.err.count("q720ctl: "), 1) << read.err.toStdString();
    EXPECT_GE(silent.Taken(), 1);

    // A record waits now, and still none of these goes to forward it.
    const QString a = dir.Path("a.qxc"), b = dir.Path("b.qxc");
    for (const QStringList& args : {QStringList{"new", a},
                                    {"new", b},
                                    {"show", a},
                                    {"check", a},
                                    {"set", a, "machineFactor=2"},
                                    {"diff", a, b}}) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const CtlResult r = Ctl(args, home);
        EXPECT_LE(r.exitCode, 1) << r.err.toStdString();
        EXPECT_FALSE(r.err.contains("shared history")) << r.err.toStdString();
    }
    EXPECT_EQ(silent.Taken(), 0);

    // The listing says the server is away and shows this PC's records, the record waiting.
    const CtlResult listed = Ctl({"history", "--json"}, home);
    EXPECT_EQ(listed.exitCode, 0) << listed.err.toStdString();
    EXPECT_TRUE(listed.err.contains("the local history")) << listed.err.toStdString();
    EXPECT_TRUE(listed.err.contains("1 record of this PC waits")) << listed.err.toStdString();
    ASSERT_EQ(Listed(listed).size(), 1);
    EXPECT_EQ(Listed(listed)[0].toObject()["record"].toString().size(), 36);
}

TEST_F(SharedHistoryCli, TwoPcsListOneHistoryAndRecordsMadeWhileTheServerIsDownFollow) {
    TempDir pcA, pcB;
    const QString homeA = TeamSettings(pcA, uri_), homeB = TeamSettings(pcB, uri_);
    for (const auto& [home, serial] : {std::pair{homeA, 815}, {homeB, 816}}) {
        const CtlResult r = Ctl({"read", QStringLiteral("--simulate=no-pace,serial=%1").arg(serial),
                                 "-o", pcA.Path(QStringLiteral("%1.qxc").arg(serial))},
                                home);
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_FALSE(r.err.contains("q720ctl: ")) << r.err.toStdString();
    }
    const CtlResult both = Ctl({"history", "--json"}, homeA);
    EXPECT_EQ(both.exitCode, 0);
    EXPECT_TRUE(both.err.contains("the shared history postgresql://q720@127.0.0.1"))
        << both.err.toStdString();
    EXPECT_TRUE(both.err.contains("0 records of this PC wait")) << both.err.toStdString();
    const QJsonArray records = Listed(both);
    ASSERT_EQ(records.size(), 2) << both.out.toStdString();
    EXPECT_EQ(records[0].toObject()["serialNumber"].toInt(), 816); // newest first
    for (const auto& record : records) {
        EXPECT_FALSE(record.toObject()["pc"].toString().isEmpty());
        EXPECT_FALSE(record.toObject()["user"].toString().isEmpty());
    }
    // PC A shows PC B's record by its identity; its own by its number as before.
    const QString ofB = records[0].toObject()["record"].toString();
    const CtlResult shown = Ctl({"history", "show", ofB}, homeA);
    EXPECT_EQ(shown.exitCode, 0) << shown.err.toStdString();
    EXPECT_TRUE(shown.out.contains(ofB));
    EXPECT_EQ(Ctl({"history", "show", "1"}, homeA).exitCode, 0);

    ASSERT_TRUE(server_->Stop());
    const CtlResult down =
        Ctl({"read", "--simulate=no-pace,serial=815", "-o", pcA.Path("y.qxc")}, homeA);
    EXPECT_EQ(down.exitCode, 0);
    EXPECT_TRUE(down.err.contains("cannot be reached")) << down.err.toStdString();
    EXPECT_EQ(down.err.count("q720ctl: "), 1) << down.err.toStdString();
    const CtlResult local = Ctl({"history"}, homeA);
    EXPECT_EQ(local.exitCode, 0);
    EXPECT_TRUE(local.err.contains("1 record of this PC waits")) << local.err.toStdString();
    EXPECT_EQ(local.out.count('\n'), 3) << local.out.toStdString(); // heading and A's two

    ASSERT_TRUE(server_->Start());
    const CtlResult sync = Ctl({"history", "sync"}, homeA);
    EXPECT_EQ(sync.exitCode, 0) << sync.err.toStdString();
    EXPECT_TRUE(sync.out.startsWith("1 record forwarded")) << sync.out.toStdString();
    EXPECT_EQ(Listed(Ctl({"history", "--json", "--serial", "815"}, homeB)).size(), 2);
    EXPECT_TRUE(Ctl({"history", "sync"}, homeA).out.startsWith("0 records forwarded"));
}

TEST_F(SharedHistoryCli, AKilledForwardingLosesNothingAndSendsNothingTwice) {
    constexpr int kRecords = 30000;
    TempDir pc;
    const QString home = TeamSettings(pc, uri_);
    {
        HistoryStore store;
        ASSERT_TRUE(store.Open(pc.Path("history.sqlite")));
    }
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "fill");
        db.setDatabaseName(pc.Path("history.sqlite"));
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n"
                           " WHERE i < %1) INSERT INTO records (recorded_at, operation, model,"
                           " serial_number, firmware, program, file, parameters, uid)"
                           " SELECT '2025-01-01T00:00:00.000Z', 1, X'5137', i, 1.0, 'q720',"
                           " '', randomblob(300), %2 FROM n")
                .arg(kRecords)
                .arg(NewIdentitySql())))
            << q.lastError().text().toStdString();
    }
    QSqlDatabase::removeDatabase("fill");

    const QString database = uri_.section('/', -1);
    QProcess sync;
    q720::test::StartCtl(sync, {"history", "sync"}, home);
    // Killed once the server holds some of the records, before it holds all of them.
    int64_t onServer = 0;
    while (sync.state() != QProcess::NotRunning && onServer == 0) {
        onServer = server_->AdminValue(database, "SELECT count(*) FROM q720_records").toLongLong();
        std::this_thread::yield();
    }
    ::kill(pid_t(sync.processId()), SIGKILL);
    sync.waitForFinished(20000);
    ASSERT_LT(onServer, kRecords) << "the forwarding ended before it could be killed";

    const CtlResult again = Ctl({"history", "sync"}, home);
    EXPECT_EQ(again.exitCode, 0) << again.err.toStdString();
    EXPECT_EQ(server_->AdminValue(database, "SELECT count(*) FROM q720_records").toInt(), kRecords);
    EXPECT_EQ(
        server_->AdminValue(database, "SELECT count(DISTINCT serial_number) FROM q720_records")
            .toInt(),
        kRecords);
}

TEST(SharedHistoryCliNoServer, AnAddressThatCannotBeUsedIsOneLineAndTheRecordStaysLocal) {
    TempDir dir;
    const QString home = TeamSettings(dir, "postgresql://team:s3cret@db.example/history");
    const CtlResult read =
        Ctl({"read", "--simulate=no-pace,serial=815", "-o", dir.Path("read.qxc")}, home);
    EXPECT_EQ(read.exitCode, 0);
    EXPECT_EQ(read.err.count("q720ctl: "), 1) << read.err.toStdString();
    EXPECT_TRUE(read.err.contains("holds a password")) << read.err.toStdString();
    EXPECT_FALSE(read.err.contains("s3cret")) << read.err.toStdString();
    const CtlResult listed = Ctl({"history", "--json"}, home);
    EXPECT_EQ(listed.exitCode, 0);
    EXPECT_FALSE(listed.err.contains("s3cret")) << listed.err.toStdString();
    EXPECT_EQ(Listed(listed).size(), 1);
}
