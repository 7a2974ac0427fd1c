#pragma once

#include <QSettings>
#include <QString>
#include <QVariant>
#include <memory>

namespace q720 {

// One entry of the settings store: where it lives and what it reads as when absent.
template <typename T> struct Setting {
    const char* section;
    const char* key;
    T defaultValue;
};

namespace settings {
inline const Setting<int> kCommPort{"Settings", "CommPort", 0};
inline const Setting<int> kDisplayInterval{"Settings", "DisplayInterval", 2500};
// Extra answer time in milliseconds for a line with latency; 0, a direct line, by default.
inline const Setting<int> kAnswerDelay{"Settings", "AnswerDelay", 0};
inline const Setting<QString> kServiceSerialNumber{"Service", "PW-SerialNumber", QString()};
inline const Setting<QString> kServiceCalibration{"Service", "PW-Calibration", QString()};
inline const Setting<QString> kServiceModuleAddress{"Service", "PW-ModuleAdress", QString()};
// A folder for the communication trace of a service case; empty (the default) writes no trace.
// Read at start, never written by the program.
inline const Setting<QString> kTraceDirectory{"Settings", "TraceDirectory", QString()};
// The folder of the configuration file last opened or saved, where File > Open starts.
inline const Setting<QString> kLastFolder{"Settings", "LastFolder", QString()};
inline constexpr char kRecentFileSection[] = "Recent File List";
inline constexpr char kPlacementSection[] = "Main Window Placement";
} // namespace settings

// The per-user settings store. The program uses the user's store (organization "Morvex",
// application "Tachometer Q720"); tests point the same class at a file in a temporary folder.
class AppSettings {
public:
    AppSettings();
    explicit AppSettings(const QString& iniFile);
    ~AppSettings();
    AppSettings(const AppSettings&) = delete;
    AppSettings& operator=(const AppSettings&) = delete;

    template <typename T> T Get(const Setting<T>& s) const {
        const QVariant v = Value(s.section, s.key);
        if (!v.isValid() || !v.canConvert<T>())
            return s.defaultValue;
        if constexpr (std::is_same_v<T, int>) {
            bool ok = false;
            const int n = v.toInt(&ok);
            return ok ? n : s.defaultValue;
        } else {
            return v.value<T>();
        }
    }
    template <typename T> void Set(const Setting<T>& s, const T& value) {
        SetValue(s.section, s.key, QVariant::fromValue(value));
    }

    // Untyped access for the sections whose keys are built at run time.
    QVariant Value(const QString& section, const QString& key) const;
    // An integer entry; `fallback` when absent or not a number.
    int IntValue(const QString& section, const QString& key, int fallback) const;
    void SetValue(const QString& section, const QString& key, const QVariant& value);
    void Remove(const QString& section, const QString& key);
    void Sync();

    // The device path behind interface COM<n> outside Windows: "Ports"/"COM<n>", by default
    // the serial port's own default (/dev/ttyS<n-1>). q720ctl reads the same entries.
    QString PortDevice(int portNumber) const;
    void SetPortDevice(int portNumber, const QString& device);

    // The store itself, for the instrument link that both programs share.
    const QSettings& Store() const { return *store_; }

private:
    std::unique_ptr<QSettings> store_;
};

} // namespace q720
