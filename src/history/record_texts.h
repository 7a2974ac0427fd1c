#pragma once

#include "history/history_store.h"
#include "history/recorded_time.h"

#include <QString>
#include <array>

namespace q720 {

// What people read of a record, as the History window's columns and q720ctl's listings show
// it. Recorded texts come escaped (PrintableText): a line break in a file name would otherwise
// cut a row short or forge a line of a listing. Made once for a whole listing, so the local
// time zone and the operation names are looked up once, not for every record.
class RecordTexts {
public:
    RecordTexts();

    QString Time(const HistoryRecord& record) const { return localTime_(record.time); }
    // The same, appended as UTF-8 (it is ASCII).
    void AppendTime(std::string& out, const HistoryRecord& record) const {
        localTime_.AppendTo(out, record.time);
    }
    QString Operation(HistoryOperation operation) const;
    QString Type(const HistoryRecord& record) const;
    QString Firmware(double firmware) const;
    static QString Program(const HistoryRecord& record);
    static QString File(const HistoryRecord& record);
    // Who made it: a team's listing shows them.
    static QString Pc(const HistoryRecord& record);
    static QString User(const HistoryRecord& record);

private:
    LocalTimeText localTime_;
    std::array<QString, 5> operations_; // by the stored value
    // Records in a row mostly come from one type of instrument with one firmware.
    mutable QByteArray lastModel_;
    mutable QString lastType_;
    mutable double lastFirmware_ = -1.0;
    mutable QString lastFirmwareText_;
};

} // namespace q720
