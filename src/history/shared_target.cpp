#include "history/shared_target.h"

#include "model/settings_catalogue.h"
#include "model/string_table.h"

#include <QCoreApplication>
#include <QSettings>
#include <QUrl>
#include <QUrlQuery>

namespace q720 {

namespace {

// Without an answer within this time libpq gives up on an address (its minimum); the programs
// keep a deadline of their own besides, since name lookups are not bounded by it.
constexpr char kConnectTimeout[] = "connect_timeout=2";

QString Refused(const QString& uri, const QString& reason) {
    // The address is masked before it goes into the message, so a refused address never shows its
    // password.
    return LoadText(IDS_SHARED_BAD_ADDRESS).arg(MaskedUri(uri), reason);
}

} // namespace

QString MaskedUri(const QString& uri) {
    QUrl url(uri, QUrl::StrictMode);
    if (!url.isValid()) {
        // Not even a URL: show no more than its scheme and host part without what precedes '@'.
        QString shown = uri;
        const qsizetype at = shown.lastIndexOf(QLatin1Char('@'));
        const qsizetype scheme = shown.indexOf(QLatin1String("://"));
        if (at >= 0 && scheme >= 0 && at > scheme)
            shown.replace(scheme + 3, at - scheme - 3, QStringLiteral("***"));
        return shown;
    }
    if (!url.password().isEmpty())
        url.setPassword(QStringLiteral("***"));
    QUrlQuery query(url);
    // A password query item is replaced rather than dropped, so the shown text still tells that
    // one was given.
    if (query.hasQueryItem(QStringLiteral("password"))) {
        query.removeAllQueryItems(QStringLiteral("password"));
        query.addQueryItem(QStringLiteral("password"), QStringLiteral("***"));
        url.setQuery(query);
    }
    return url.toString();
}

std::optional<SharedTarget> SharedTarget::Parse(const QString& uri, QString& error) {
    const QUrl url(uri.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || (url.scheme() != QLatin1String("postgresql") &&
                           url.scheme() != QLatin1String("postgres"))) {
        error = Refused(
            uri, QCoreApplication::translate(
                     "q720::SharedTarget", "it is no postgresql://USER@HOST:PORT/DBNAME address"));
        return std::nullopt;
    }
    const QUrlQuery query(url);
    // A password is refused wherever it is written, in the user part or as a query item.
    if (!url.password().isEmpty() || query.hasQueryItem(QStringLiteral("password"))) {
        error = Refused(uri, QCoreApplication::translate("q720::SharedTarget",
                                                         "it holds a password, which belongs in "
                                                         "~/.pgpass or PGPASSWORD, never in the "
                                                         "settings"));
        return std::nullopt;
    }
    SharedTarget target;
    target.user = url.userName();
    target.host = url.host();
    // The path without its leading '/': "/db" gives "db", while "/a/b" is refused below.
    target.database = url.path().mid(1);
    if (target.user.isEmpty() || target.database.isEmpty() || target.database.contains('/')) {
        error = Refused(uri, QCoreApplication::translate("q720::SharedTarget",
                                                         "it names no user or no database "
                                                         "(postgresql://USER@HOST:PORT/DBNAME)"));
        return std::nullopt;
    }
    // Only a port written as 0 gets here; without a port, port() gives -1 and the default 5432 is
    // used below.
    if (url.port() == 0) {
        error = Refused(uri, QCoreApplication::translate(
                                 "q720::SharedTarget", "its port is not a number from 1 to 65535"));
        return std::nullopt;
    }
    target.port = url.port(5432);
    QStringList options;
    bool timeout = false;
    // Items are fully decoded, so an encoded ';' or '=' is caught by the checks below.
    for (const auto& [key, value] : query.queryItems(QUrl::FullyDecoded)) {
        // The driver separates options with ';' and passes each as key=value to libpq.
        if (key.isEmpty() || value.contains(QLatin1Char(';')) || key.contains(QLatin1Char(';')) ||
            key.contains(QLatin1Char('=')) || value.contains(QLatin1Char(' '))) {
            error = Refused(uri, QCoreApplication::translate("q720::SharedTarget",
                                                             "its option '%1' cannot be passed on")
                                     .arg(key));
            return std::nullopt;
        }
        // A host item is used as the server only when the URL names none; otherwise it is passed
        // on as an option.
        if (key == QLatin1String("host") && target.host.isEmpty())
            target.host = value; // a socket folder, as libpq allows
        else
            options << key + QLatin1Char('=') + value;
        // A connect_timeout given in the address replaces the default one.
        timeout = timeout || key == QLatin1String("connect_timeout");
    }
    if (target.host.isEmpty()) {
        error =
            Refused(uri, QCoreApplication::translate("q720::SharedTarget", "it names no server"));
        return std::nullopt;
    }
    if (!timeout)
        options << QLatin1String(kConnectTimeout);
    target.options = options.join(QLatin1Char(';'));
    // Built from the trimmed text, the same text the URL was parsed from.
    target.shown = MaskedUri(uri.trimmed());
    return target;
}

std::optional<SharedTarget> SharedTargetOf(const QSettings& store, QString& error) {
    error.clear();
    const QString uri = ReadSetting(store, settings::kSharedHistory);
    // An unset address gives nothing with an empty error, which tells callers apart "not set" from
    // "refused".
    if (uri.isEmpty())
        return std::nullopt;
    return SharedTarget::Parse(uri, error);
}

} // namespace q720
