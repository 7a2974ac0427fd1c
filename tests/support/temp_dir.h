/*
 * Gives each test a fresh temporary folder, removed along with the object, with helpers to read
 * and write files in it, and resolves names under the build's test data folder.
 */
#pragma once

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace q720::test {

// A fresh folder per test, removed afterwards.
class TempDir {
public:
    TempDir() { EXPECT_TRUE(dir_.isValid()); }
    QString Path(const QString& name) const { return dir_.filePath(name); }
    QByteArray ReadAll(const QString& name) const {
        QFile f(Path(name));
        // A missing or unreadable file gives an empty array rather than a test failure.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void Write(const QString& name, const QByteArray& bytes) const {
        QFile f(Path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

private:
    QTemporaryDir dir_;
};

inline QString TestDataPath(const QString& name) {
    return QDir(QStringLiteral(Q720_TEST_DATA_DIR)).filePath(name);
}

} // namespace q720::test
