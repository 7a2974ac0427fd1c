#include "comm/comm_log.h"

#include "entry/formats.h"

#include <QDir>

namespace q720 {

namespace {

QString& Directory() {
    static QString directory;
    return directory;
}

} // namespace

void SetTraceDirectory(const QString& directory) {
    Directory() = directory;
}

QString TraceDirectory() {
    return Directory();
}

void CCommLog::Open(const QString& fileName) {
    Close();
    const QString directory = TraceDirectory();
    if (directory.isEmpty())
        return;
    // A trace never disturbs the operation: a folder that cannot be made leaves it off.
    if (!QDir().mkpath(directory))
        return;
    file_.setFileName(QDir(directory).filePath(fileName));
    enabled_ = file_.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered);
}

void CCommLog::Close() {
    enabled_ = false;
    if (file_.isOpen())
        file_.close();
}

void CCommLog::DumpRequest(const uint8_t* data, uint32_t length) {
    Dump(data, length, false);
}

void CCommLog::DumpResponse(const uint8_t* data, uint32_t length) {
    Dump(data, length, true);
}

void CCommLog::Dump(const uint8_t* data, uint32_t length, bool response) {
    if (!enabled_)
        return;
    file_.write(Format(data, length, response)); // one write per frame
}

QByteArray CCommLog::Format(const uint8_t* data, uint32_t length, bool response) {
    QByteArray text;
    for (uint32_t offset = 0; offset < length; offset += 16) {
        if (offset == 0)
            text += response ? "QX->PC: " : "PC->QX: ";
        else
            text += "        ";
        const uint32_t count = std::min<uint32_t>(16, length - offset);
        text += FormatC("%04X  ", offset);
        for (uint32_t k = 0; k < 16; ++k)
            text += k < count ? FormatHexByte(data[offset + k]) + ' ' : QByteArray("   ");
        text += ' ';
        // The line is taken as 16 bytes, the missing ones as blanks: they show in the character
        // column, not in the hex columns.
        text.append(reinterpret_cast<const char*>(data + offset), count);
        text.append(16 - count, ' ');
        text += "\r\n";
    }
    if (response)
        text += "\r\n";
    return text;
}

} // namespace q720
