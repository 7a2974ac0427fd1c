// Recorded times are read and written directly, for speed in long listings: they must come out
// as QDateTime's own conversions make them, which the listings showed before, byte for byte.
#include "history/recorded_time.h"
#include "support/time_zone.h"

#include <gtest/gtest.h>

using namespace q720;
using q720::test::TimeZone;

namespace {

// Reads with the same format the tests compare against, so a text QDateTime rejects gives an
// invalid QDateTime here rather than stopping the test.
QDateTime Utc(const char* iso) {
    return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODateWithMs);
}

} // namespace

TEST(RecordedTime, StoredTextsAreReadAsQDateTimeReadsThem) {
    // The list mixes valid edge cases (last millisecond before a change, leap day, epoch, lowest
    // and highest four-digit years) with texts that break the format in one place each: a day,
    // month, hour or second out of range, no milliseconds, a numeric offset, a space for the T, a
    // letter among the digits. The test does not decide which are accepted; it only requires
    // agreement with QDateTime.
    for (const char* text :
         {"2021-03-28T00:59:59.999Z", "2024-02-29T12:00:00.000Z", "1970-01-01T00:00:00.000Z",
          "1000-01-01T00:00:00.000Z", "9999-12-31T23:59:59.999Z", "2023-02-29T00:00:00.000Z",
          "2021-13-01T00:00:00.000Z", "2021-03-28T24:00:00.000Z", "2021-03-28T12:00:60.000Z",
          "2021-03-28T12:00:00Z", "2021-03-28T12:00:00.000+02:00", "2021-03-28 12:00:00.000Z",
          "0999-12-31T23:59:59.999Z", "2021-03-28T12:00:00.00AZ", "garbage", ""}) {
        SCOPED_TRACE(text);
        const QDateTime expected =
            QDateTime::fromString(QString::fromLatin1(text), Qt::ISODateWithMs);
        // Both the QString and the UTF-8 view overloads must give the same answer as QDateTime.
        for (const QDateTime& read : {ParseRecordedTime(QString::fromLatin1(text)),
                                      ParseRecordedTime(QUtf8StringView(text))}) {
            // Stops on a validity mismatch, because comparing the value of an invalid result would
            // mean nothing.
            ASSERT_EQ(read.isValid(), expected.isValid());
            if (expected.isValid()) {
                EXPECT_EQ(read, expected);
                // QDateTime equality compares only the moment, so the spec is checked on its own:
                // a Z text must come back as UTC, not as an equal local time.
                EXPECT_EQ(read.timeSpec(), expected.timeSpec());
            }
        }
    }
}

TEST(RecordedTime, TimesAreWrittenAsQDateTimeWritesThem) {
    // -1 ms is the first moment before the epoch, where splitting milliseconds from seconds
    // changes sign; the far past and year 10000 fall outside four-digit years; the local and
    // offset times must be written as their UTC moment; the last entry is invalid.
    const QDateTime times[] = {
        Utc("2021-03-28T00:59:59.999Z"),
        Utc("1970-01-01T00:00:00.000Z"),
        QDateTime::fromMSecsSinceEpoch(-1, Qt::UTC),
        QDateTime::fromMSecsSinceEpoch(-62'000'000'000'000, Qt::UTC), // year 5 BC or so
        QDateTime::fromMSecsSinceEpoch(253'402'300'800'000, Qt::UTC), // year 10000
        Utc("1000-01-01T00:00:00.000Z"),
        QDateTime(QDate(2021, 7, 1), QTime(12, 30), Qt::LocalTime),
        QDateTime(QDate(2021, 7, 1), QTime(12, 30), Qt::OffsetFromUTC, 5 * 3600),
        QDateTime(),
    };
    for (const QDateTime& time : times) {
        SCOPED_TRACE(time.toString(Qt::ISODateWithMs).toStdString());
        // The expected text is always the UTC form, or whatever QDateTime gives for an invalid
        // time.
        const QString expected = time.toUTC().toString(Qt::ISODateWithMs);
        EXPECT_EQ(RecordedTimeText(time), expected);
        // The leading "x" shows that appending keeps what the string already holds.
        std::string appended = "x";
        AppendRecordedTime(appended, time);
        EXPECT_EQ(QString::fromStdString(appended), "x" + expected);
    }
}

// Each time gets the offset in force at its moment: either side of the changes to and from
// daylight saving, in both hemispheres and in a zone half an hour off the hour.
TEST(RecordedTime, LocalTimesAreQDateTimesLocalTimes) {
    for (const char* zone : {"Europe/Berlin", "Australia/Sydney", "America/St_Johns", "UTC"}) {
        SCOPED_TRACE(zone);
        const TimeZone in(zone);
        // Made after the zone is set, inside the same pass, so each zone gets its own
        // LocalTimeText.
        const LocalTimeText local;
        std::vector<QDateTime> times = {QDateTime(), Utc("1960-06-01T12:00:00.000Z"),
                                        Utc("9999-12-31T23:59:59.999Z"),
                                        QDateTime::fromMSecsSinceEpoch(-1500, Qt::UTC)};
        // Moments of daylight-saving changes in 2021, two each for Berlin, Sydney and St John's,
        // each bracketed by -1001, -1, 0, 999 and 1000 ms to catch an offset applied a second or a
        // millisecond too early or late.
        for (const char* change :
             {"2021-03-28T01:00:00.000Z", "2021-10-31T01:00:00.000Z", "2021-04-03T16:00:00.000Z",
              "2021-10-02T16:00:00.000Z", "2021-03-14T05:30:00.000Z", "2021-11-07T04:30:00.000Z"})
            for (qint64 ms : {-1001, -1, 0, 999, 1000})
                times.push_back(Utc(change).addMSecs(ms));
        // Steps of 8 days plus 3599 s move the time of day back by one second less than an hour
        // each step (2019-01-01T00:00:00 to 2019-01-09T00:59:59), so four years of samples cover
        // many hours and weekdays.
        for (QDateTime t = Utc("2019-01-01T00:00:00.000Z"); t.date().year() < 2023;
             t = t.addSecs(8 * 86400 + 3599))
            times.push_back(t);
        for (const QDateTime& time : times) {
            SCOPED_TRACE(time.toString(Qt::ISODateWithMs).toStdString());
            const QString expected =
                time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            // Stops at the first mismatch in a zone so a wrong offset does not repeat over
            // hundreds of samples.
            ASSERT_EQ(local(time), expected);
            std::string appended;
            local.AppendTo(appended, time);
            ASSERT_EQ(QString::fromStdString(appended), expected);
        }
    }
}
