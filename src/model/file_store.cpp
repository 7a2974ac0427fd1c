#include "model/file_store.h"

#include <QFile>
#include <QSaveFile>

namespace q720 {

std::optional<QByteArray> FileStore::Read(const QString& path) const {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.read(kMaxReadSize);
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

bool FileStore::Write(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    qint64 done = 0;
    while (done < bytes.size()) {
        qint64 n = WriteChunk(file, bytes.constData() + done, bytes.size() - done);
        if (n <= 0) {
            file.cancelWriting();
            return false;
        }
        done += n;
    }
    return file.commit();
}

qint64 FileStore::WriteChunk(QSaveFile& file, const char* data, qint64 size) {
    return file.write(data, size);
}

} // namespace q720
