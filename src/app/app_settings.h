#pragma once

#include "model/settings_catalogue.h"

#include <QSettings>
#include <QString>
#include <QVariant>
#include <memory>

namespace q720 {

// The per-user settings store. The program uses the user's store (organization "Morvex",
// application "Tachometer Q720"); tests point the same class at a file in a temporary folder.
// Its entries are those of the settings catalogue, read and written with their types.
class AppSettings {
public:
    AppSettings();
    explicit AppSettings(const QString& iniFile);
    ~AppSettings();
    AppSettings(const AppSettings&) = delete;
    AppSettings& operator=(const AppSettings&) = delete;

    template <typename Setting> auto Get(const Setting& setting) const {
        return ReadSetting(*store_, setting);
    }
    template <typename Setting, typename T> void Set(const Setting& setting, const T& value) {
        WriteSetting(*store_, setting, value);
    }
    void Remove(const TextSetting& setting) { RemoveSetting(*store_, setting); }

    // An entry as it stands in the store, whatever it holds, as a hand-edited store has it.
    QVariant Value(const QString& section, const QString& key) const;
    void SetValue(const QString& section, const QString& key, const QVariant& value);
    void Remove(const QString& section, const QString& key);
    void Sync();

    // The device path behind interface COM<n> outside Windows, by default the serial port's
    // own default (/dev/ttyS<n-1>). q720ctl reads the same entries.
    QString PortDevice(int portNumber) const;
    void SetPortDevice(int portNumber, const QString& device);

    // The language the desktop program speaks ("en" or "de"): "Settings"/"Language" when it
    // names one, else the system's (model/translations.h).
    QString Language() const;

    // The store itself, for the instrument link that both programs share.
    const QSettings& Store() const { return *store_; }

private:
    std::unique_ptr<QSettings> store_;
};

} // namespace q720
