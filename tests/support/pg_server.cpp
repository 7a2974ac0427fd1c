/*
 * Runs a throwaway PostgreSQL server, set up at most once per test process from a fixed binaries
 * folder. Get checks the prerequisites and records a skip reason or a failure text. Otherwise it
 * runs initdb in a temporary folder, starts pg_ctl on a free loopback port with a private socket
 * folder, creates two login roles and sets PGPASSWORD to kRole's password. Admin and AdminValue
 * run SQL as postgres through short-lived named connections, NewDatabase makes numbered databases
 * owned by kRole, and Uri builds the connection strings. The instance is reset at exit, which
 * stops the server.
 */
#include "support/pg_server.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <QVariant>
#include <arpa/inet.h>
#include <cstdlib>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace q720::test {

namespace {

constexpr char kBinaries[] = "/usr/lib/postgresql/15/bin";
constexpr char kPassword[] = "q720-test-password";
constexpr char kStrangerPassword[] = "not-the-one-in-PGPASSWORD";

// Function-local statics exist from their first use, whatever order other static objects are
// initialised in.
QString& SkipText() {
    static QString text;
    return text;
}
QString& FailureText() {
    static QString text;
    return text;
}

// A TCP port nobody listens on now.
int FreePort() {
    // sin_port stays 0 from value-initialisation, so bind lets the system pick a free loopback
    // port and getsockname reads it back. If socket or bind fails, the result is 0.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

// As root, the server's commands run as the postgres account.
QStringList AsServerUser(const QStringList& command) {
    // PostgreSQL's tools refuse to run as root, so root wraps each command in runuser as postgres.
    // Other users run it unchanged.
    if (::geteuid() != 0)
        return command;
    return QStringList{QStringLiteral("runuser"), QStringLiteral("-u"), QStringLiteral("postgres"),
                       QStringLiteral("--")} +
           command;
}

std::unique_ptr<PgServer>& Instance() {
    static std::unique_ptr<PgServer> server;
    return server;
}

} // namespace

QString PgServer::SkipReason() {
    return SkipText();
}
QString PgServer::Failure() {
    return FailureText();
}

PgServer* PgServer::Get() {
    // tried makes setup happen once. Later calls return the same server or null without retrying,
    // and SkipReason or Failure says why.
    static bool tried = false;
    if (tried)
        return Instance().get();
    tried = true;
    if (!QFileInfo(QStringLiteral("%1/initdb").arg(kBinaries)).isExecutable() ||
        !QFileInfo(QStringLiteral("%1/pg_ctl").arg(kBinaries)).isExecutable()) {
        SkipText() = QStringLiteral("the PostgreSQL server binaries are not installed (%1; "
                                    "Debian package postgresql)")
                         .arg(kBinaries);
        return nullptr;
    }
    // As root, every server command runs as postgres through AsServerUser, so that account must
    // exist.
    if (::geteuid() == 0 && !::getpwnam("postgres")) {
        SkipText() = QStringLiteral("running as root without a postgres account to run the "
                                    "server as");
        return nullptr;
    }
    std::unique_ptr<PgServer> server(new PgServer);
    QString failure;
    if (!server->Init(failure)) {
        FailureText() = failure;
        return nullptr;
    }
    Instance() = std::move(server);
    // However the tests end: at exit here, and a watchdog for a crash.
    std::atexit([] { Instance().reset(); });
    return Instance().get();
}

bool PgServer::Run(const QStringList& command, QString* output) {
    QProcess p;
    // Merging the channels puts stderr into the output that a failure text quotes.
    p.setProcessChannelMode(QProcess::MergedChannels);
    const QStringList full = AsServerUser(command);
    p.start(full.first(), full.mid(1));
    const bool finished = p.waitForFinished(60000);
    const QString text = QString::fromLocal8Bit(p.readAll());
    if (output)
        *output = text;
    // Success needs the process to finish within 60 s, exit normally and return 0.
    return finished && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

bool PgServer::Init(QString& failure) {
    // QTemporaryDir fills in the XXXXXX and removes the folder with everything in it when folder_
    // is destroyed.
    folder_ = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/q720-pg-XXXXXX"));
    if (!folder_->isValid()) {
        failure = QStringLiteral("no temporary folder");
        return false;
    }
    binaries_ = QString::fromLatin1(kBinaries);
    data_ = folder_->filePath(QStringLiteral("data"));
    sockets_ = folder_->filePath(QStringLiteral("sockets"));
    QDir().mkpath(sockets_);
    // Only the owner may list or write the folder, while anyone may pass through it to the socket
    // folder inside.
    QFile::setPermissions(folder_->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                               QFile::ExeGroup | QFile::ExeOther);
    if (::geteuid() == 0) {
        const passwd* pw = ::getpwnam("postgres");
        // pw is not null here, because Get refused to go on as root without a postgres account.
        if (::chown(QFile::encodeName(sockets_).constData(), pw->pw_uid, pw->pw_gid) != 0 ||
            ::chown(QFile::encodeName(folder_->path()).constData(), pw->pw_uid, pw->pw_gid) != 0) {
            failure = QStringLiteral("the server's folder cannot be given to postgres");
            return false;
        }
    }
    QString output;
    // Local socket connections are trusted, so Admin connects as postgres without a password. TCP
    // connections need a scram password. --no-sync skips flushing the new cluster to disk.
    if (!Run({binaries_ + "/initdb", "-D", data_, "-U", "postgres", "--auth-local=trust",
              "--auth-host=scram-sha-256", "-E", "UTF8", "--locale=C", "--no-sync"},
             &output)) {
        failure = QStringLiteral("initdb failed: ") + output;
        return false;
    }
    // The port is picked only now, and Start and every connection use it.
    port_ = FreePort();
    if (!Start()) {
        failure = QStringLiteral("the server did not start");
        return false;
    }
    // Stops the server should this program die without its exit handlers.
    QProcess::startDetached(
        QStringLiteral("/bin/sh"),
        {QStringLiteral("-c"),
         QStringLiteral("while kill -0 %1 2>/dev/null; do sleep 1; done; %2 >/dev/null 2>&1")
             .arg(::getpid())
             .arg(AsServerUser({binaries_ + "/pg_ctl", "stop", "-D", data_, "-m", "immediate"})
                      .join(' '))});
    // kRole's password is the one put in PGPASSWORD below, while kStranger has a different one.
    if (!Admin(QStringLiteral("postgres"),
               {QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD '%2'").arg(kRole, kPassword),
                QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD '%2'")
                    .arg(kStranger, kStrangerPassword)},
               &failure))
        return false;
    // libpq reads PGPASSWORD, so connections that give no password use kRole's.
    qputenv("PGPASSWORD", kPassword);
    // A user's own ~/.pgpass plays no part in the tests.
    qputenv("PGPASSFILE", QFile::encodeName(folder_->filePath(QStringLiteral("no-pgpass"))));
    return true;
}

PgServer::~PgServer() {
    // Admin connections still registered are removed before the server goes away.
    for (const QString& name : QSqlDatabase::connectionNames())
        if (name.startsWith(QLatin1String("q720-pg-admin")))
            QSqlDatabase::removeDatabase(name);
    Stop();
}

bool PgServer::Start() {
    // -w waits until the server accepts connections. -k puts its Unix socket in the private
    // folder, and fsync=off skips disk flushes.
    return Run({binaries_ + "/pg_ctl", "start", "-w", "-D", data_, "-l",
                folder_->filePath(QStringLiteral("server.log")), "-o",
                QStringLiteral("-p %1 -k %2 -c listen_addresses=127.0.0.1 -c fsync=off")
                    .arg(port_)
                    .arg(sockets_)});
}

bool PgServer::Stop() {
    // Immediate mode stops at once without waiting for clients to disconnect.
    return Run({binaries_ + "/pg_ctl", "stop", "-w", "-D", data_, "-m", "immediate"});
}

bool PgServer::Admin(const QString& database, const QStringList& statements, QString* error) {
    const QString name = QStringLiteral("q720-pg-admin-") + database;
    bool ok = true;
    {
        // The connection lives in an inner scope, so no QSqlDatabase handle is left when
        // removeDatabase runs below. Qt warns if one is still alive.
        QSqlDatabase db = QSqlDatabase::contains(name) ? QSqlDatabase::database(name, false)
                                                       : QSqlDatabase::addDatabase("QPSQL", name);
        db.setHostName(sockets_);
        db.setPort(port_);
        db.setUserName(QStringLiteral("postgres"));
        db.setDatabaseName(database);
        if (!db.isOpen() && !db.open()) {
            if (error)
                *error = db.lastError().text();
            ok = false;
        }
        // If opening failed, the loop runs over an empty list. Otherwise it stops at the first
        // failing statement and puts that statement in front of the error text.
        for (const QString& statement : ok ? statements : QStringList()) {
            QSqlQuery q(db);
            if (!q.exec(statement)) {
                if (error)
                    *error = statement + ": " + q.lastError().text();
                ok = false;
                break;
            }
        }
        // A database is dropped or restarted under it: never kept open.
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

QString PgServer::AdminValue(const QString& database, const QString& query) {
    const QString name = QStringLiteral("q720-pg-admin-value");
    QString value;
    {
        // The value is an empty string if the connection, the query or its first row is missing.
        QSqlDatabase db = QSqlDatabase::addDatabase("QPSQL", name);
        db.setHostName(sockets_);
        db.setPort(port_);
        db.setUserName(QStringLiteral("postgres"));
        db.setDatabaseName(database);
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(query) && q.next())
                value = q.value(0).toString();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return value;
}

QString PgServer::NewDatabase() {
    // The third database in process 4242 is named "t3_4242". The name is returned even when CREATE
    // DATABASE fails, since Admin's result is ignored.
    const QString name = QStringLiteral("t%1_%2").arg(++databases_).arg(::getpid());
    Admin(QStringLiteral("postgres"),
          {QStringLiteral("CREATE DATABASE %1 OWNER %2").arg(name, kRole)});
    return name;
}

QString PgServer::Uri(const QString& database, const QString& role) const {
    return QStringLiteral("postgresql://%1@127.0.0.1:%2/%3").arg(role).arg(port_).arg(database);
}

} // namespace q720::test
