#pragma once

#include <QDateTime>
#include <QString>
#include <QStringView>
#include <QUtf8StringView>
#include <string>

namespace q720 {

// A record's time as stored (and given by --json): UTC, "yyyy-MM-ddTHH:mm:ss.zzzZ". Listings
// convert one for every record, so that form is read and written directly; any other text
// goes through QDateTime, with the same result.
QDateTime ParseRecordedTime(QStringView text);
QDateTime ParseRecordedTime(QUtf8StringView text);
QString RecordedTimeText(const QDateTime& time);
// The same text, appended as UTF-8.
void AppendRecordedTime(std::string& out, const QDateTime& time);

// Recorded times as the local wall-clock texts people read, "yyyy-MM-dd HH:mm:ss", each with
// the offset in force at that moment (daylight saving included). QDateTime::toLocalTime has
// the C library look at the time zone file again for every time (a stat of /etc/localtime);
// here the zone is looked up once, when the converter is made.
class LocalTimeText {
public:
    LocalTimeText();
    QString operator()(const QDateTime& time) const;
    // The same text, appended as UTF-8.
    void AppendTo(std::string& out, const QDateTime& time) const;
};

} // namespace q720
