#include "comm/comm_log.h"

#include "entry/formats.h"
#include "model/string_table.h"

#include <QDir>
#include <atomic>

namespace q720 {

namespace {

QString& Directory() {
    static QString directory;
    return directory;
}

std::function<void(const QString&)>& Warning() {
    static std::function<void(const QString&)> warn;
    return warn;
}

// Engines on several ports may fail to write their traces at the same moment.
std::atomic<bool>& Told() {
    static std::atomic<bool> told = false;
    return told;
}

void Warn(const QString& path, const QString& why) {
    if (!Warning() || Told().exchange(true))
        return;
    QString reason = why;
    if (reason.endsWith(QLatin1Char('.')))
        reason.chop(1);
    Warning()(LoadText(IDS_TRACE_NOT_WRITTEN).arg(path, reason));
}

} // namespace

void SetTraceDirectory(const QString& directory) {
    Directory() = directory;
}

QString TraceDirectory() {
    return Directory();
}

QString TaggedTraceName(const QString& fileName, const QString& tag) {
    if (tag.isEmpty())
        return fileName;
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? fileName + QLatin1Char('-') + tag
                   : fileName.left(dot) + QLatin1Char('-') + tag + fileName.mid(dot);
}

void SetTraceWarning(std::function<void(const QString& text)> warn) {
    Warning() = std::move(warn);
    Told() = false;
}

void CCommLog::Open(const QString& fileName) {
    Close();
    const QString directory = TraceDirectory();
    if (directory.isEmpty())
        return;
    // A trace never disturbs the operation: one that cannot be written is left off, said once.
    path_ = QDir(directory).filePath(fileName);
    if (!QDir().mkpath(directory)) {
        Warn(path_, LoadText(IDS_TRACE_NO_FOLDER));
        return;
    }
    QString why;
    enabled_ = file_.Open(path_, &why);
    if (!enabled_)
        Warn(path_, why);
}

void CCommLog::Close() {
    enabled_ = false;
    file_.Close();
}

void CCommLog::DumpRequest(const uint8_t* data, uint32_t length) {
    Dump(data, length, false);
}

void CCommLog::DumpResponse(const uint8_t* data, uint32_t received, uint32_t expected) {
    if (!enabled_)
        return;
    QByteArray text;
    if (received == 0) {
        text = "QX->PC: nothing received\r\n\r\n";
    } else {
        text = Format(data, received, true);
        if (received < expected) {
            text.chop(2); // the empty line that ends an exchange comes after the note
            text += FormatC("        only %u of %u bytes received\r\n\r\n", received, expected);
        }
    }
    Write(text);
}

void CCommLog::Dump(const uint8_t* data, uint32_t length, bool response) {
    if (enabled_)
        Write(Format(data, length, response));
}

void CCommLog::Write(const QByteArray& text) {
    QString why;
    if (!file_.Append(text, &why)) { // one write per frame
        Warn(path_, why);
        Close();
    }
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
