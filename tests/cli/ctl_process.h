#pragma once

#include "support/temp_dir.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <gtest/gtest.h>

namespace q720::test {

struct CtlResult {
    int exitCode;
    QString out;
    QString err;
};

// q720ctl reads the user's settings for COM numbers and the answer delay, and records into the
// history in the user's data folder: never the real ones here. `configHome` holds settings a
// test wrote, `dataHome` a data folder of the test's own.
inline void StartCtl(QProcess& p, const QStringList& args, const QString& configHome = {},
                     const QString& dataHome = {}) {
    static const TempDir folders;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_CONFIG_HOME", configHome.isEmpty() ? folders.Path("config") : configHome);
    env.insert("XDG_DATA_HOME", dataHome.isEmpty() ? folders.Path("data") : dataHome);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(Q720_BIN_DIR "/q720ctl"), args);
}

inline CtlResult Ctl(const QStringList& args, const QString& configHome = {},
                     const QString& dataHome = {}) {
    QProcess p;
    StartCtl(p, args, configHome, dataHome);
    EXPECT_TRUE(p.waitForFinished(20000));
    return {p.exitCode(), QString::fromLocal8Bit(p.readAllStandardOutput()),
            QString::fromLocal8Bit(p.readAllStandardError())};
}

// A settings folder for q720ctl (its `configHome`) whose history lives at `database`.
inline QString SettingsWithHistory(const TempDir& dir, const QString& database) {
    QDir().mkpath(dir.Path("home/Morvex"));
    QFile conf(dir.Path("home/Morvex/Tachometer Q720.conf"));
    EXPECT_TRUE(conf.open(QIODevice::WriteOnly));
    conf.write("[Settings]\nHistoryDatabase=" + database.toUtf8() + "\n");
    return dir.Path("home");
}

} // namespace q720::test
