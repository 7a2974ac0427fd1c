#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

namespace q720::test {

// A PostgreSQL server of the tests' own, in a temporary folder: started on first use, one a test
// program run, and stopped (immediately) when the program ends, however it ends. Tests make a
// fresh database each. As root, the server runs as Debian's unprivileged "postgres" account,
// since initdb refuses root.
//
// Two login roles reach it over TCP on 127.0.0.1 with a password: kRole, whose password the
// test program puts into PGPASSWORD (as a user's own setup would), and kStranger, whose
// password is another, so that its login is refused.
class PgServer {
public:
    static constexpr char kRole[] = "q720";
    static constexpr char kStranger[] = "stranger";

    // The server, started; nullptr with SkipReason() when this machine has no server binaries,
    // or (a failure, never a skip) with Failure() when they would not start it.
    static PgServer* Get();
    static QString SkipReason();
    static QString Failure();

    ~PgServer();

    int Port() const { return port_; }
    // A new, empty database owned by kRole; its name.
    QString NewDatabase();
    // postgresql://ROLE@127.0.0.1:PORT/DATABASE
    QString Uri(const QString& database, const QString& role = QString::fromLatin1(kRole)) const;
    // Runs statements as the superuser in `database`; false with `error` set.
    bool Admin(const QString& database, const QStringList& statements, QString* error = nullptr);
    // One value the superuser's query gives (the first column of the first row).
    QString AdminValue(const QString& database, const QString& query);

    bool Stop();
    bool Start();

private:
    PgServer() = default;
    bool Init(QString& failure);
    bool Run(const QStringList& command, QString* output = nullptr);

    std::unique_ptr<QTemporaryDir> folder_;
    QString binaries_;
    QString data_;
    QString sockets_;
    int port_ = 0;
    int databases_ = 0;
};

} // namespace q720::test
