/*
 * Gives records their identities and names the PC and user that made them. IsRecordIdentity
 * accepts the form that both NewRecordIdentity and the SQL in local_schema.cpp produce.
 */
#include "history/record_identity.h"

#include <QRegularExpression>
#include <QSysInfo>
#include <QUuid>

#ifdef Q_OS_UNIX
#include <pwd.h>
#include <unistd.h>
#endif

namespace q720 {

QString NewRecordIdentity() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

bool IsRecordIdentity(const QString& text) {
    static const QRegularExpression form(QStringLiteral(
        "^[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}$"));
    return form.match(text).hasMatch();
}

QString ThisPc() {
    return QSysInfo::machineHostName();
}

QString ThisUser() {
#ifdef Q_OS_UNIX
    // The account itself, not what the environment claims: a record names who made it.
    if (const passwd* pw = ::getpwuid(::geteuid()); pw && pw->pw_name)
        return QString::fromLocal8Bit(pw->pw_name);
    // Without an account entry for this user, the name comes from the environment, empty when
    // unset.
    return qEnvironmentVariable("USER");
#else
    return qEnvironmentVariable("USERNAME");
#endif
}

} // namespace q720
