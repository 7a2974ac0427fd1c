#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <ctime>

namespace q720::test {

// The time zone of this process, and of the programs it starts, for the life of the object.
class TimeZone {
public:
    explicit TimeZone(const char* zone)
        : had_(qEnvironmentVariableIsSet("TZ")), was_(qgetenv("TZ")) {
        qputenv("TZ", zone);
        tzset();
    }
    ~TimeZone() {
        if (had_)
            qputenv("TZ", was_);
        else
            qunsetenv("TZ");
        tzset();
    }
    TimeZone(const TimeZone&) = delete;
    TimeZone& operator=(const TimeZone&) = delete;

private:
    bool had_;
    QByteArray was_;
};

} // namespace q720::test
