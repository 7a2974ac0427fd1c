#pragma once

#include <QString>
#include <cstdint>
#include <limits>

class QSettings;
class QVariant;

namespace q720 {

// Every entry of the per-user settings store that the programs read or write, with its type,
// default and range, so that no reader repeats a key or guesses a default. A store is edited by
// hand too: what cannot be read as the entry's type reads as its default.

// A whole number. A value missing or not a whole number reads as the default; a number outside
// lowest ... highest reads as the nearer bound.
struct IntegerSetting {
    QString section;
    QString key;
    int defaultValue = 0;
    int lowest = std::numeric_limits<int>::min();
    int highest = std::numeric_limits<int>::max();
};

// A text. A trimmed one loses the blanks around it, and reads as the default when nothing else
// is left (a path or device typed by hand).
struct TextSetting {
    QString section;
    QString key;
    QString defaultValue = QString();
    bool trimmed = false;
};

int ReadSetting(const QSettings& store, const IntegerSetting& setting);
QString ReadSetting(const QSettings& store, const TextSetting& setting);
// Puts a value into the store only where it differs from what the store holds (a number
// written before reads back as its text): a store left as it was is not written again when it
// is synced, which for the program's own settings happened at every exit, with a lock file and
// two waits for the disk.
void StoreValue(QSettings& store, const QString& key, const QVariant& value);
// Removes a key the store holds; a missing one leaves the store as it was.
void RemoveValue(QSettings& store, const QString& key);

void WriteSetting(QSettings& store, const IntegerSetting& setting, int value);
void WriteSetting(QSettings& store, const TextSetting& setting, const QString& value);
void RemoveSetting(QSettings& store, const TextSetting& setting);
// How messages and help texts name an entry: "Service"/"PW-Calibration".
QString SettingName(const TextSetting& setting);

// Longest extra answer time a user may give a line, in milliseconds.
inline constexpr uint32_t kMaxAnswerDelayMs = 5000;

namespace settings {

inline constexpr char kSettingsSection[] = "Settings";
inline constexpr char kServiceSection[] = "Service";
inline constexpr char kPortsSection[] = "Ports";
inline constexpr char kRecentFileSection[] = "Recent File List";
inline constexpr char kPlacementSection[] = "Main Window Placement";

// The interface: 0 none, n COMn. Any number is kept as it is; one that cannot be opened is
// told at start.
inline const IntegerSetting kCommPort{kSettingsSection, "CommPort", 0};
// The pause of the measure cycle in milliseconds, within the Display Interval dialog's range:
// a damaged value must not stretch the cycle to a day.
inline const IntegerSetting kDisplayInterval{kSettingsSection, "DisplayInterval", 2500, 250, 10000};
// Extra answer time in milliseconds for a line with latency; 0, a direct line, by default.
inline const IntegerSetting kAnswerDelay{kSettingsSection, "AnswerDelay", 0, 0,
                                         static_cast<int>(kMaxAnswerDelayMs)};
// A folder for the communication trace of a service case; empty (the default) writes no trace.
// Read at start, never written by the program.
inline const TextSetting kTraceDirectory{kSettingsSection, "TraceDirectory"};
// The commissioning history's database; read through HistoryDatabasePath below.
inline const TextSetting kHistoryDatabase{kSettingsSection, "HistoryDatabase",
                                          QStringLiteral("history.sqlite"), true};
// A team's shared history: a PostgreSQL address, postgresql://USER@HOST:PORT/DBNAME (options
// such as sslmode after '?'), never with a password. Empty, the default, shares nothing.
// Read through SharedTargetOf (history/shared_target.h).
inline const TextSetting kSharedHistory{kSettingsSection, "SharedHistory", QString(), true};
// The desktop program's language: "en", "de", or empty (the default) for the system's.
// Read at start, never written by the program.
inline const TextSetting kLanguage{kSettingsSection, "Language", QString(), true};
// The folder of the configuration file last opened or saved, where File > Open starts.
inline const TextSetting kLastFolder{kSettingsSection, "LastFolder"};

// The codes that unlock the service functions, compared whole: never trimmed.
inline const TextSetting kServiceSerialNumber{kServiceSection, "PW-SerialNumber"};
inline const TextSetting kServiceCalibration{kServiceSection, "PW-Calibration"};
inline const TextSetting kServiceModuleAddress{kServiceSection, "PW-ModuleAdress"};

// The device behind interface COM<n> outside Windows; `builtIn` when none is kept.
TextSetting PortDevice(int portNumber, const QString& builtIn = QString());

// The recently used files, newest first: entry 0 is "File1".
inline constexpr int kRecentFileCount = 4;
TextSetting RecentFile(int index);

// The main window's placement. Each reads as -1 when missing, which marks no placement kept.
inline const IntegerSetting kPlacementFlags{kPlacementSection, "wp.flags", -1};
inline const IntegerSetting kPlacementShowCmd{kPlacementSection, "wp.showCmd", -1};
inline const IntegerSetting kPlacementLeft{kPlacementSection, "wp.left", -1};
inline const IntegerSetting kPlacementTop{kPlacementSection, "wp.top", -1};
inline const IntegerSetting kPlacementRight{kPlacementSection, "wp.right", -1};
inline const IntegerSetting kPlacementBottom{kPlacementSection, "wp.bottom", -1};
inline const IntegerSetting kPlacementMinX{kPlacementSection, "wp.ptMinPosition.x", -1};
inline const IntegerSetting kPlacementMinY{kPlacementSection, "wp.ptMinPosition.y", -1};
inline const IntegerSetting kPlacementMaxX{kPlacementSection, "wp.ptMaxPosition.x", -1};
inline const IntegerSetting kPlacementMaxY{kPlacementSection, "wp.ptMaxPosition.y", -1};

} // namespace settings

// Where the history lives: settings::kHistoryDatabase taken in the user's data folder of the
// program, so that a relative setting names the same file from whatever folder the program was
// started in; an absolute one stays, and a leading "~/" is the home folder.
QString HistoryDatabasePath(const QSettings& store);
// The history's place without a setting: history.sqlite in that data folder.
QString DefaultHistoryDatabasePath();

} // namespace q720
