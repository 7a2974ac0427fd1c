#pragma once

#include "history/history_store.h"

#include <QByteArray>
#include <string>

namespace q720 {

// The records as `q720ctl history --json` prints them, as UTF-8: the indented JSON array that
// QJsonDocument writes of one object a record (id, time in UTC, operation, model,
// serialNumber, firmware, program, file), written a record at a time, so that a listing holds
// one record, not all of them. As in every text the tool prints, the control characters that
// JSON leaves as they are (DEL and U+0080 to U+009F) come out escaped as PrintableText writes
// them.
class RecordJson {
public:
    // A team's listing adds each record's identity ("record"), PC ("pc") and user ("user").
    explicit RecordJson(bool team = false) : team_(team) {}

    // The array's opening; then Add for each record, newest first; then End.
    static std::string Begin() { return "[\n"; }
    void Add(std::string& out, const HistoryRecord& record);
    std::string End() const { return any_ ? "\n]\n" : "]\n"; }

private:
    bool team_ = false;
    bool any_ = false;
    // Records in a row mostly come from one type of instrument with one firmware.
    double lastFirmware_ = 0.0;
    std::string lastFirmwareText_;
    QByteArray lastModel_;
    std::string lastModelText_;
};

} // namespace q720
