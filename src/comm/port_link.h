#pragma once

#include "model/user_messages.h"

#include <QString>
#include <cstdint>
#include <memory>

class QSettings;

namespace q720 {

class CSerialPort;

// The per-user settings store that the desktop program and q720ctl share (organization "Morvex",
// application "Tachometer Q720"), so that both reach the same device for a COM number.
std::unique_ptr<QSettings> OpenUserSettings();
// A settings store in this INI file. A file that is not a regular file (a FIFO would hold the
// program at start, a device would be replaced by a settings file), or a link that must not be
// followed, reads as empty and is never written.
std::unique_ptr<QSettings> OpenSettingsFile(const QString& iniFile);

// The device behind interface COM<n> (settings::PortDevice), else the serial port's default
// (/dev/ttyS<n-1>, COMn on Windows).
QString MappedPortDevice(const QSettings& store, int portNumber);
void StorePortDevice(QSettings& store, int portNumber, const QString& device);

// The stored extra answer time and display interval as the line and the measure cycle take
// them, within their settings' ranges.
uint32_t StoredAnswerDelay(const QSettings& store);
int32_t StoredDisplayInterval(const QSettings& store);

// How the messages name interface n: "Com3".
QString InterfaceName(int portNumber);

// "The serial Interface <name> is not available !" and, below it, the device and why it could
// not be opened, as the port's last open attempt found.
QString NotAvailableText(const QString& interfaceName, const CSerialPort& port);
// That text as an error box, with its beep.
void ReportNotAvailable(IUserMessages& messages, BoxOwner owner, const QString& interfaceName,
                        const CSerialPort& port);

} // namespace q720
