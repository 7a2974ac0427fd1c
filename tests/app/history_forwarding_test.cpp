// The desktop program forwards its records to the team's shared history off the window's thread:
// after each recorded operation and at its start, and a server that cannot be reached is one
// line in the message pane, never a box, with the records kept to go later.
#include "app_fixture.h"

#include "app/main_status_bar.h"
#include "history/history_store.h"
#include "history/shared_target.h"
#include "model/string_table.h"
#include "support/pg_server.h"
#include "support/silent_server.h"

#include <QtTest/QTest>

using namespace q720;
using namespace q720::test;

namespace {

class HistoryForwarding : public AppTest {
protected:
    void SetUp() override {
        server_ = PgServer::Get();
        if (!server_ && !PgServer::SkipReason().isEmpty())
            GTEST_SKIP() << PgServer::SkipReason().toStdString();
        ASSERT_TRUE(server_) << PgServer::Failure().toStdString();
        database_ = server_->NewDatabase();
    }
    void TearDown() override {
        // No forwarding of this test may outlive it.
        if (app) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return !app->HistoryForwarding(); }, 20000));
        }
    }

    QString SharedCount() {
        return server_->AdminValue(database_, QStringLiteral("SELECT count(*) FROM q720_records"));
    }
    std::optional<int64_t> Waiting() {
        HistoryStore store;
        if (!store.Open(dir.Path("history.sqlite"), HistoryStore::Access::Look))
            return std::nullopt;
        return store.WaitingCount();
    }
    void Write() {
        messages.Expect(BoxAnswer::Yes);
        ASSERT_TRUE(Frame().RunCommand(ID_WRITE_PARAMETERS));
    }
    QString Pane() { return Frame().StatusBar().PaneText(CMainStatusBar::Message); }

    PgServer* server_ = nullptr;
    QString database_;
};

} // namespace

TEST_F(HistoryForwarding, EachRecordedOperationReachesTheSharedHistoryWithoutABox) {
    Set("Settings", "SharedHistory", server_->Uri(database_));
    ConnectInstrument();
    ASSERT_TRUE(Start());
    Write();
    Write();
    EXPECT_TRUE(QTest::qWaitFor([&] { return SharedCount() == "2"; }, 20000))
        << SharedCount().toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return Waiting() == 0; }, 20000));
    EXPECT_EQ(messages.Lines(), (std::vector<QString>{kWriteQuestion, kWriteQuestion}));
}

// Records made while the server was away go at the next start, once each.
TEST_F(HistoryForwarding, RecordsThatWaitGoAtTheNextStart) {
    Set("Settings", "SharedHistory", server_->Uri(database_, QStringLiteral("nobody")));
    ConnectInstrument();
    ASSERT_TRUE(Start());
    Write();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !app->HistoryForwarding(); }, 20000));
    EXPECT_EQ(Waiting(), 1);
    EXPECT_FALSE(Pane().isEmpty());
    app->ExitInstance();
    app.reset();

    Set("Settings", "SharedHistory", server_->Uri(database_));
    ASSERT_TRUE(Start());
    EXPECT_TRUE(QTest::qWaitFor([&] { return SharedCount() == "1"; }, 20000))
        << SharedCount().toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return Waiting() == 0; }, 20000));
    EXPECT_EQ(messages.Lines(), std::vector<QString>{kWriteQuestion});
}

// A server that takes the connection and never answers: the operation ends at once, the
// forwarding still waiting on its own thread, and at its deadline one line tells it.
TEST_F(HistoryForwarding, AServerThatNeverAnswersHoldsNothingUpAndIsOneLine) {
    const SilentServer silent;
    ASSERT_NE(silent.Port(), 0);
    const QString uri = QStringLiteral("postgresql://q720@127.0.0.1:%1/history?connect_timeout=10")
                            .arg(silent.Port());
    Set("Settings", "SharedHistory", uri);
    ConnectInstrument();
    ASSERT_TRUE(Start());
    Write();
    EXPECT_TRUE(app->HistoryForwarding()) << "the write waited for the server";
    const QString expected = LoadText(IDS_SHARED_NOT_ANSWERED).arg(MaskedUri(uri)).arg(3);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Pane() == expected; }, 20000)) << Pane().toStdString();
    EXPECT_EQ(Waiting(), 1);
    EXPECT_EQ(messages.Lines(), std::vector<QString>{kWriteQuestion});
}
