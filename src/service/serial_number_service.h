#pragma once

#include "comm/comm_seams.h"
#include "model/device_info.h"
#include "service/service_outcome.h"

#include <QByteArray>
#include <functional>
#include <optional>

namespace q720 {

extern const char kSerialNumberLogName[];

// The serial number dialog: given the number's text, the text at OK, or nothing on Cancel.
using SerialNumberEditor = std::function<std::optional<QByteArray>(const QByteArray& text)>;

// Reads the serial number into `device`, lets `edit` change it and writes a changed text: the
// service code, the number, '*' and ')', all four sent whatever the one before did. The
// record takes the new number only when the instrument took it and kept it. A text that is
// the number's own decimal text, or empty, changes nothing; one with leading zeros differs.
ServiceOutcome RunSerialNumberService(const CommSeams& seams, uint8_t module, CDeviceInfo& device,
                                      const SerialNumberEditor& edit, ServiceMode* mode = nullptr);

// The serial number dialog's keystroke rule, up to 8 digits; throws CInputException.
void CheckSerialNumberText(const QByteArray& text);

} // namespace q720
