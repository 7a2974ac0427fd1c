/*
 * Converts record times between QDateTime and the stored form "yyyy-MM-ddTHH:mm:ss.zzzZ", and
 * writes local wall-clock texts. The common case is done by hand, the rest through QDateTime.
 * ParseStoredForm checks the layout and digits, then builds milliseconds from a civil day number.
 * WriteRecordedTime does the reverse with FloorDiv and std::chrono. WriteLocalTime uses the C
 * library's localtime after LocalTimeText's constructor has read the zone. Each fast path gives
 * false or nothing for text or years it cannot hold, and its caller then falls back to QDateTime.
 */
#include "history/recorded_time.h"

#include <QByteArrayView>
#include <chrono>
#include <ctime>
#include <optional>

namespace q720 {

namespace {

using std::chrono::day;
using std::chrono::days;
using std::chrono::month;
using std::chrono::sys_days;
using std::chrono::year;
using std::chrono::year_month_day;

constexpr qint64 kMsPerDay = 86'400'000;
// Both forms write a year as four digits; others are left to QDateTime.
constexpr int kFirstYear = 1000;
// Put writes exactly four year digits, so a wider year would lose its leading digit; such years
// take the QDateTime path instead.
constexpr int kLastYear = 9999;

char16_t Unit(QChar c) {
    return c.unicode();
}
// Going through uchar keeps bytes above 127 from turning negative; they then simply match no digit
// or separator.
char16_t Unit(char c) {
    return char16_t(uchar(c));
}

// The number written with `count` decimal digits at `at`, or -1.
template <class Text> int Digits(Text text, qsizetype at, int count) {
    // No bounds check here: ParseStoredForm has already fixed the text at 24 units. For example,
    // "07" read with a count of 2 gives 7.
    int value = 0;
    for (qsizetype i = at; i < at + count; ++i) {
        const char16_t c = Unit(text[i]);
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

// The stored form read directly; nothing when the text is not in it.
template <class Text> std::optional<QDateTime> ParseStoredForm(Text text) {
    const auto at = [&text](qsizetype i, char c) { return Unit(text[i]) == char16_t(c); };
    // The size is tested first, so every index read below lies within 0 to 23.
    if (text.size() != 24 || !at(4, '-') || !at(7, '-') || !at(10, 'T') || !at(13, ':') ||
        !at(16, ':') || !at(19, '.') || !at(23, 'Z'))
        return std::nullopt;
    const int y = Digits(text, 0, 4);
    const int mo = Digits(text, 5, 2);
    const int d = Digits(text, 8, 2);
    const int h = Digits(text, 11, 2);
    const int mi = Digits(text, 14, 2);
    const int s = Digits(text, 17, 2);
    const int ms = Digits(text, 20, 3);
    // Built before the checks; a -1 from a failed Digits is caught by the tests on mo and d, and
    // date.ok() rejects days past a month's end. A second of 60 is refused here and left to
    // QDateTime.
    const year_month_day date{year(y), month(unsigned(mo)), day(unsigned(d))};
    if (y < kFirstYear || mo <= 0 || d <= 0 || !date.ok() || h < 0 || h >= 24 || mi < 0 ||
        mi >= 60 || s < 0 || s >= 60 || ms < 0)
        return std::nullopt;
    // The day count runs from the Unix epoch. A time one day and 1.5 seconds after the epoch gives
    // dayNumber 1 and 86,400,000 + 1,000 + 500 = 86,401,500 ms.
    const qint64 dayNumber = sys_days(date).time_since_epoch().count();
    return QDateTime::fromMSecsSinceEpoch(
        dayNumber * kMsPerDay + ((h * 60LL + mi) * 60 + s) * 1000 + ms, Qt::UTC);
}

// Writes `value` with `width` digits, zeros in front.
char* Put(char* out, int value, int width, char after) {
    // Fills from the right, so a value wider than `width` silently loses its high digits; value
    // must not be negative. For example, 7 at width 2 gives "07".
    for (int i = width - 1; i >= 0; --i) {
        out[i] = char('0' + value % 10);
        value /= 10;
    }
    out += width;
    // A zero `after` writes nothing; the local form uses it for its last field.
    if (after)
        *out++ = after;
    return out;
}

qint64 FloorDiv(qint64 value, qint64 by) {
    // Rounds toward negative infinity, unlike '/'. For example, -1 ms divided by 86,400,000 gives
    // day -1, so WriteRecordedTime puts it at 23:59:59.999 of the day before the epoch.
    return value >= 0 ? value / by : -((-value + by - 1) / by);
}

} // namespace

QDateTime ParseRecordedTime(QStringView text) {
    if (const auto time = ParseStoredForm(text))
        return *time;
    // Any other ISO form, or an invalid QDateTime when the text is not a time at all.
    return QDateTime::fromString(text.toString(), Qt::ISODateWithMs);
}

QDateTime ParseRecordedTime(QUtf8StringView text) {
    // Read byte by byte; a multi-byte UTF-8 character breaks the fixed layout and goes to the
    // fallback.
    if (const auto time = ParseStoredForm(QByteArrayView(text.data(), text.size())))
        return *time;
    return QDateTime::fromString(text.toString(), Qt::ISODateWithMs);
}

namespace {

// The buffers hold no terminating zero; every use passes these sizes explicitly.
constexpr qsizetype kRecordedTimeSize = 24; // yyyy-MM-ddTHH:mm:ss.zzzZ
constexpr qsizetype kLocalTimeSize = 19;    // yyyy-MM-dd HH:mm:ss

// The stored text of a time, or false for a year the form does not hold.
bool WriteRecordedTime(const QDateTime& time, char* text) {
    if (!time.isValid())
        return false;
    const qint64 ms = time.toMSecsSinceEpoch();
    const qint64 dayNumber = FloorDiv(ms, kMsPerDay);
    const year_month_day date{sys_days(days(dayNumber))};
    const int y = int(date.year());
    if (y < kFirstYear || y > kLastYear)
        return false;
    // Always 0 to 86,399,999 because dayNumber was floored.
    const int inDay = int(ms - dayNumber * kMsPerDay);
    char* out = Put(text, y, 4, '-');
    out = Put(out, int(unsigned(date.month())), 2, '-');
    out = Put(out, int(unsigned(date.day())), 2, 'T');
    out = Put(out, inDay / 3'600'000, 2, ':');
    out = Put(out, inDay / 60'000 % 60, 2, ':');
    out = Put(out, inDay / 1000 % 60, 2, '.');
    Put(out, inDay % 1000, 3, 'Z');
    return true;
}

// The local text of a time, or false where the C library cannot convert it or the form does
// not hold its year.
bool WriteLocalTime(const QDateTime& time, char* text) {
    if (!time.isValid())
        return false;
    // Flooring makes a time half a second before a whole second show the earlier second; the
    // milliseconds are dropped.
    const std::time_t seconds = std::time_t(FloorDiv(time.toMSecsSinceEpoch(), 1000));
    std::tm local{};
#ifdef Q_OS_WIN
    const bool converted = localtime_s(&local, &seconds) == 0;
#else
    const bool converted = localtime_r(&seconds, &local) != nullptr;
#endif
    // local starts zeroed, so y is harmless when the conversion failed; both are tested together.
    const int y = local.tm_year + 1900;
    if (!converted || y < kFirstYear || y > kLastYear)
        return false;
    char* out = Put(text, y, 4, '-');
    out = Put(out, local.tm_mon + 1, 2, '-');
    out = Put(out, local.tm_mday, 2, ' ');
    out = Put(out, local.tm_hour, 2, ':');
    out = Put(out, local.tm_min, 2, ':');
    Put(out, local.tm_sec, 2, 0);
    return true;
}

QString LocalTimeByQt(const QDateTime& time) {
    // The fallback for failed conversions and out-of-range years, whose text may then have another
    // width.
    return time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

} // namespace

QString RecordedTimeText(const QDateTime& time) {
    char text[kRecordedTimeSize];
    // Outside years 1000 to 9999 the text comes from QDateTime and may differ in width.
    return WriteRecordedTime(time, text) ? QString::fromLatin1(text, kRecordedTimeSize)
                                         : time.toUTC().toString(Qt::ISODateWithMs);
}

void AppendRecordedTime(std::string& out, const QDateTime& time) {
    char text[kRecordedTimeSize];
    if (WriteRecordedTime(time, text))
        out.append(text, kRecordedTimeSize);
    else
        out += time.toUTC().toString(Qt::ISODateWithMs).toStdString();
}

LocalTimeText::LocalTimeText() {
    // The zone as it is now; the conversions below do not look again.
#ifdef Q_OS_WIN
    _tzset();
#else
    // localtime_r is not required to read the zone again, so it is read here once for every later
    // conversion.
    tzset();
#endif
}

QString LocalTimeText::operator()(const QDateTime& time) const {
    char text[kLocalTimeSize];
    return WriteLocalTime(time, text) ? QString::fromLatin1(text, kLocalTimeSize)
                                      : LocalTimeByQt(time);
}

void LocalTimeText::AppendTo(std::string& out, const QDateTime& time) const {
    char text[kLocalTimeSize];
    if (WriteLocalTime(time, text))
        out.append(text, kLocalTimeSize);
    else
        out += LocalTimeByQt(time).toStdString();
}

} // namespace q720
