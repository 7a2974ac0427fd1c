/*
 * Turns a history record's stored fields into the texts a listing shows, passing every recorded
 * string through PrintableText. Operation names are built once in the constructor. The instrument
 * type and firmware texts are kept from the last call, so a run of records from one instrument
 * reuses the same strings.
 */
#include "history/record_texts.h"

#include "entry/formats.h"
#include "entry/printable_text.h"
#include "model/codepage.h"

#include <QDir>
#include <bit>

namespace q720 {

RecordTexts::RecordTexts() {
    // Slot 0 stays a null string. Operation never reads it and falls back to OperationText for it
    // and for any value past the array.
    for (size_t value = 1; value < operations_.size(); ++value)
        operations_[value] = OperationText(static_cast<HistoryOperation>(value));
}

QString RecordTexts::Operation(HistoryOperation operation) const {
    const auto value = size_t(operation);
    return value > 0 && value < operations_.size() ? operations_[value] : OperationText(operation);
}

QString RecordTexts::Type(const HistoryRecord& record) const {
    // The null check makes the first call build the text even when the record's model equals the
    // empty lastModel_.
    if (record.model != lastModel_ || lastType_.isNull()) {
        lastModel_ = record.model;
        lastType_ = PrintableText(FromCp1252(record.model));
    }
    return lastType_;
}

QString RecordTexts::Firmware(double firmware) const {
    if (firmware < 0)
        return {};
    // Compared bit for bit: -0 and 0 are written differently.
    if (std::bit_cast<quint64>(firmware) != std::bit_cast<quint64>(lastFirmware_) ||
        lastFirmwareText_.isNull()) {
        lastFirmware_ = firmware;
        lastFirmwareText_ = FormatFixed(firmware, 2);
    }
    return lastFirmwareText_;
}

QString RecordTexts::Program(const HistoryRecord& record) {
    return PrintableText(record.program);
}

QString RecordTexts::Pc(const HistoryRecord& record) {
    return PrintableText(record.pc);
}

QString RecordTexts::User(const HistoryRecord& record) {
    return PrintableText(record.user);
}

QString RecordTexts::File(const HistoryRecord& record) {
    return PrintableText(QDir::toNativeSeparators(record.file));
}

} // namespace q720
