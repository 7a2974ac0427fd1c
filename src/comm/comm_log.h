#pragma once

#include "model/append_file.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>

namespace q720 {

// Where communication traces go. Empty (the default) means no trace is written at all; the
// service engineer switches tracing on by naming a folder (q720ctl --trace DIR).
void SetTraceDirectory(const QString& directory);
QString TraceDirectory();
// Told once a run when a trace cannot be written (a folder that cannot be made or written, a
// full disk, a name that is no regular file): the operation goes on without it.
void SetTraceWarning(std::function<void(const QString& text)> warn);
// The trace file name with `tag` before its extension ("Q720_WriteLog-COM1.txt"); the name
// itself when the tag is empty.
QString TaggedTraceName(const QString& fileName, const QString& tag);

// The hex dump of every request and response frame of one device operation.
class CCommLog {
public:
    CCommLog() = default;
    ~CCommLog() { Close(); }
    CCommLog(const CCommLog&) = delete;
    CCommLog& operator=(const CCommLog&) = delete;

    // Names the operation's trace file. Only with a trace directory set is the file created (or
    // appended to) and the trace enabled.
    void Open(const QString& fileName);
    void Close();
    bool Enabled() const { return enabled_; }

    void DumpRequest(const uint8_t* data, uint32_t length);
    // Exactly the `received` bytes that came, and a line of its own when fewer than the
    // `expected` frame came or none: a stale buffer is never shown as an answer.
    void DumpResponse(const uint8_t* data, uint32_t received, uint32_t expected);

    // The text one dump writes.
    static QByteArray Format(const uint8_t* data, uint32_t length, bool response);

private:
    void Dump(const uint8_t* data, uint32_t length, bool response);
    void Write(const QByteArray& text);

    bool enabled_ = false;
    QString path_;
    AppendFile file_;
};

} // namespace q720
