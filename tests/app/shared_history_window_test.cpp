// File > History with a team's shared history: this PC's records at once, the shared ones
// (every PC's, with its PC and user) once the server answers, read page by page off the
// window's thread; a server that does not answer is a status line, never a box.
#include "app_fixture.h"

#include "app/history_window.h"
#include "history/history_store.h"
#include "history/record_identity.h"
#include "history/shared_history.h"
#include "history/shared_target.h"
#include "model/config_file.h"
#include "support/pg_server.h"
#include "support/silent_server.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <QtTest/QTest>

using namespace q720;
using namespace q720::test;

namespace {

using Column = SharedHistoryModel::Column;

class SharedHistoryWindow : public AppTest {
protected:
    void SetUp() override {
        server_ = PgServer::Get();
        if (!server_ && !PgServer::SkipReason().isEmpty())
            GTEST_SKIP() << PgServer::SkipReason().toStdString();
        ASSERT_TRUE(server_) << PgServer::Failure().toStdString();
        uri_ = server_->Uri(server_->NewDatabase());
        QString error;
        target_ = *SharedTarget::Parse(uri_, error);
    }
    void TearDown() override {
        // No reading of this test may outlive it.
        if (app) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return !app->HistoryForwarding(); }, 20000));
        }
    }

    static HistoryRecord Made(int32_t serial, double factor, bool withParameters = true) {
        CConfig config;
        config.machineFactor = factor;
        HistoryRecord r;
        r.operation = withParameters ? HistoryOperation::WriteParameters
                                     : HistoryOperation::SerialNumberChange;
        r.model = "Q7x1";
        r.serialNumber = serial;
        r.firmware = 1.24;
        r.program = "q720";
        r.time = QDateTime::fromString("2026-03-01T08:00:00Z", Qt::ISODate).addSecs(serial);
        if (withParameters)
            r.parameters = StoreConfig(config);
        return r;
    }

    // This PC: records of serial numbers 1001 and 1002, the first forwarded, the second
    // waiting. The lab's PC: 1001 (machine factor 7.5) and 2002 (no parameters), an hour later.
    void MakeHistories() {
        HistoryStore local;
        ASSERT_TRUE(local.Open(dir.Path("history.sqlite")));
        HistoryRecord forwarded = Made(1001, 1.5);
        HistoryRecord waiting = Made(1002, 2.5);
        ASSERT_TRUE(local.Record(forwarded));
        ASSERT_TRUE(local.Record(waiting));
        SharedHistory shared;
        ASSERT_TRUE(shared.Open(target_)) << shared.Error().toStdString();
        std::vector<HistoryRecord> lab = {Made(1001, 7.5), Made(2002, 0.0, false)};
        for (HistoryRecord& r : lab) {
            r.identity = NewRecordIdentity();
            r.pc = "lab-pc";
            r.user = "anna";
            r.time = r.time.addSecs(3600);
            r.id = r.serialNumber;
        }
        const auto first = local.Waiting(0, 1);
        ASSERT_TRUE(first && first->size() == 1u);
        lab.push_back(first->front());
        ASSERT_TRUE(shared.Forward(lab)) << shared.Error().toStdString();
        ASSERT_TRUE(local.MarkForwarded({first->front().id}));
    }

    static QString Cell(HistoryWindow& w, int row, int column) {
        return w.Rows().model()->index(row, column).data().toString();
    }
    static int Rows(HistoryWindow& w) { return w.Rows().model()->rowCount(); }

    PgServer* server_ = nullptr;
    QString uri_;
    SharedTarget target_;
};

} // namespace

TEST_F(SharedHistoryWindow, ShowsTheLocalRecordsAtOnceThenEveryPcsWithPcAndUser) {
    MakeHistories();
    HistoryStore store;
    ASSERT_TRUE(store.Open(dir.Path("history.sqlite"), HistoryStore::Access::Look));
    HistoryWindow w(store, nullptr, target_);
    // Before the window's thread has heard anything from the server.
    EXPECT_FALSE(w.ShowsShared());
    EXPECT_EQ(Rows(w), 2);
    EXPECT_EQ(w.Rows().model()->columnCount(), HistoryModel::Count);
    EXPECT_EQ(w.Status().text(), "Local history of this PC: 2 records; asking the shared history " +
                                     target_.shown +
                                     "...; 1 record of this PC waits to be forwarded");

    ASSERT_TRUE(QTest::qWaitFor([&] { return w.ShowsShared() && Rows(w) == 3; }, 20000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.Status().text().startsWith("Shared"); }, 20000));
    EXPECT_EQ(w.Status().text(), "Shared history " + target_.shown +
                                     ": 3 records; 1 record of this PC waits to be forwarded");
    const QAbstractItemModel& rows = *w.Rows().model();
    EXPECT_EQ(rows.headerData(Column::Pc, Qt::Horizontal).toString(), "PC");
    EXPECT_EQ(rows.headerData(Column::User, Qt::Horizontal).toString(), "User");
    EXPECT_EQ(rows.headerData(Column::File, Qt::Horizontal).toString(), "File");
    const std::vector<std::array<QString, 4>> expected = {
        {"2002", "Serial Number", "lab-pc", "anna"},
        {"1001", "Write Parameters", "lab-pc", "anna"},
        {"1001", "Write Parameters", ThisPc(), ThisUser()},
    };
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(Cell(w, row, Column::SerialNumber), expected[size_t(row)][0]);
        EXPECT_EQ(Cell(w, row, Column::Operation), expected[size_t(row)][1]);
        EXPECT_EQ(Cell(w, row, Column::Pc), expected[size_t(row)][2]);
        EXPECT_EQ(Cell(w, row, Column::User), expected[size_t(row)][3]);
    }
}

// The server filters; a reply for a filter typed over is never shown.
TEST_F(SharedHistoryWindow, FiltersBySerialNumberAndNeverShowsAnOldFiltersRows) {
    MakeHistories();
    HistoryStore store;
    ASSERT_TRUE(store.Open(dir.Path("history.sqlite"), HistoryStore::Access::Look));
    HistoryWindow w(store, nullptr, target_);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.ShowsShared() && Rows(w) == 3; }, 20000));
    QStringList wrong;
    QObject::connect(w.Rows().model(), &QAbstractItemModel::rowsInserted,
                     [&](const QModelIndex&, int first, int last) {
                         for (int row = first; row <= last; ++row)
                             if (Cell(w, row, Column::SerialNumber) != w.Filter().text())
                                 wrong << Cell(w, row, Column::SerialNumber);
                     });
    for (const char* serial : {"1001", "2002"}) {
        SCOPED_TRACE(serial);
        // Typed and cleared at once, each keystroke a new listing on its way.
        w.Filter().clear();
        QTest::keyClicks(&w.Filter(), "1001");
        w.Filter().clear();
        QTest::keyClicks(&w.Filter(), serial);
        const int expected = QString(serial) == "1001" ? 2 : 1;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return Rows(w) == expected &&
                       w.Status().text().contains(": " + QString::number(expected) + " records");
            },
            20000))
            << w.Status().text().toStdString();
    }
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(' ').toStdString();
    EXPECT_EQ(Cell(w, 0, Column::Pc), "lab-pc");
    EXPECT_TRUE(w.ShowsShared());
}

TEST_F(SharedHistoryWindow, OpensASharedRecordAsANewDocumentAndTellsOneWithoutParameters) {
    MakeHistories();
    Set("Settings", "SharedHistory", uri_);
    ASSERT_TRUE(Start());
    const auto open = [&](int row) {
        WhenModal<HistoryWindow>([&, row](HistoryWindow& w) {
            // The start's forwarding may have added this PC's waiting record meanwhile; the
            // lab's are the newest either way.
            if (!QTest::qWaitFor([&] { return w.ShowsShared() && Rows(w) >= 3; }, 20000)) {
                ADD_FAILURE() << "no shared rows";
                w.reject();
                return;
            }
            w.Rows().setCurrentIndex(w.Rows().model()->index(row, 0));
            ASSERT_TRUE(w.OpenButton().isEnabled());
            QTest::mouseClick(&w.OpenButton(), Qt::LeftButton);
            EXPECT_FALSE(w.OpenButton().isEnabled()) << "loading";
            EXPECT_TRUE(w.Status().text().startsWith("Loading record "))
                << w.Status().text().toStdString();
        });
        ASSERT_TRUE(Frame().RunCommand(ID_FILE_HISTORY));
    };
    open(1); // lab-pc's 1001
    EXPECT_TRUE(messages.Boxes().empty());
    EXPECT_EQ(Doc().Config().machineFactor, 7.5);
    EXPECT_TRUE(Doc().PathName().isEmpty());
    EXPECT_TRUE(Doc().IsModified());

    messages.Expect(BoxAnswer::No); // do not save the document just opened
    messages.Expect(BoxAnswer::Ok);
    open(0); // lab-pc's serial number change
    ASSERT_EQ(messages.Boxes().size(), 1u);
    EXPECT_EQ(messages.Boxes()[0].icon, BoxIcon::Information);
    EXPECT_TRUE(messages.Boxes()[0].text.contains("holds no parameter set"))
        << messages.Boxes()[0].text.toStdString();
    EXPECT_EQ(Doc().Config().machineFactor, 7.5);
}

// A server that takes the connection and never answers: the local records at once, its
// silence a status line, no box; closing the window returns at once, the reader left blocked
// in the network and counted, so that the program would end without its exit handlers.
TEST_F(SharedHistoryWindow, ASilentServerIsAStatusLineAndHoldsNothingUp) {
    const SilentServer silent;
    ASSERT_NE(silent.Port(), 0);
    {
        HistoryStore local;
        ASSERT_TRUE(local.Open(dir.Path("history.sqlite")));
        HistoryRecord r = Made(1001, 1.5);
        ASSERT_TRUE(local.Record(r));
    }
    const QString uri = QStringLiteral("postgresql://q720@127.0.0.1:%1/history?connect_timeout=5")
                            .arg(silent.Port());
    // Set once the start's forwarding has passed: the window alone talks to the server.
    ASSERT_TRUE(Start());
    QCoreApplication::processEvents();
    Set("Settings", "SharedHistory", uri);
    ASSERT_FALSE(app->HistoryForwarding());
    WhenModal<HistoryWindow>([&](HistoryWindow& w) {
        EXPECT_EQ(Rows(w), 1);
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return w.Status().text().contains("did not answer"); }, 20000));
        EXPECT_EQ(w.Status().text(), "Local history of this PC: 1 records; the shared history " +
                                         MaskedUri(uri) +
                                         " did not answer; 1 record of this PC waits to be "
                                         "forwarded");
        EXPECT_EQ(Rows(w), 1);
        EXPECT_FALSE(w.ShowsShared());
        w.reject();
    });
    ASSERT_TRUE(Frame().RunCommand(ID_FILE_HISTORY));
    EXPECT_TRUE(app->HistoryForwarding()) << "the window's reader is still in the network, and "
                                             "counted, though nothing was recorded";
    EXPECT_TRUE(messages.Boxes().empty());
}

// More pages than the window keeps: each read as the view reaches the end, and one scrolled
// back to read again from where it starts.
TEST_F(SharedHistoryWindow, ReadsPagesAsScrolledToAndAgainWhenScrolledBack) {
    constexpr int kRecords = 2600;
    {
        std::vector<HistoryRecord> lab;
        for (int i = 1; i <= kRecords; ++i) {
            HistoryRecord r = Made(1000 + i % 7, 1.0);
            r.id = i;
            r.time = r.time.addSecs(i * 10);
            r.identity = NewRecordIdentity();
            r.pc = "lab-pc";
            r.user = "anna";
            lab.push_back(r);
        }
        SharedHistory shared;
        ASSERT_TRUE(shared.Open(target_)) << shared.Error().toStdString();
        ASSERT_TRUE(shared.Forward(lab)) << shared.Error().toStdString();
    }
    HistoryStore store;
    ASSERT_TRUE(store.Open(dir.Path("history.sqlite"), HistoryStore::Access::Look));
    HistoryWindow w(store, nullptr, target_);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.ShowsShared() && Rows(w) > 0; }, 20000));
    QAbstractItemModel& rows = *w.Rows().model();
    while (rows.canFetchMore({})) {
        const int had = Rows(w);
        rows.fetchMore({});
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return Rows(w) > had || !rows.canFetchMore({}); }, 20000));
    }
    ASSERT_EQ(Rows(w), kRecords);
    EXPECT_EQ(Cell(w, kRecords - 1, Column::Record), "1") << "the last page is kept";
    // Blank until the page is there again.
    for (const auto& [row, record] : {std::pair{0, "2600"}, {300, "2300"}, {2599, "1"}})
        EXPECT_TRUE(QTest::qWaitFor([&] { return Cell(w, row, Column::Record) == record; }, 20000))
            << row;
    EXPECT_EQ(Rows(w), kRecords);
}

// An address that cannot be used is the status line too, its password masked; no box.
TEST_F(SharedHistoryWindow, AnAddressThatCannotBeUsedIsAStatusLine) {
    Set("Settings", "SharedHistory", "postgresql://q720:secret@db.example/");
    ASSERT_TRUE(Start());
    WhenModal<HistoryWindow>([&](HistoryWindow& w) {
        EXPECT_TRUE(w.Status().text().startsWith(
            "Local history of this PC: 0 records. The shared history's address "))
            << w.Status().text().toStdString();
        EXPECT_FALSE(w.Status().text().contains("secret"));
        w.reject();
    });
    ASSERT_TRUE(Frame().RunCommand(ID_FILE_HISTORY));
    EXPECT_TRUE(messages.Boxes().empty());
}
