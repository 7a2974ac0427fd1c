/*
 * Opens one QSettings store at construction, either the user's own or a given ini file, and sends
 * every read and write through it. Section-and-key calls join the two names into one path. Port
 * mappings and the language choice go through shared helpers, so other readers of the same store
 * see the same entries.
 */
#include "app/app_settings.h"

#include "comm/port_link.h"
#include "model/settings_catalogue.h"
#include "model/translations.h"

namespace q720 {

namespace {
// Joins with '/', the separator QSettings uses for groups: Value("Settings", "Language") reads the
// entry Settings/Language.
QString KeyPath(const QString& section, const QString& key) {
    return section + QLatin1Char('/') + key;
}
} // namespace

AppSettings::AppSettings() : store_(OpenUserSettings()) {}

AppSettings::AppSettings(const QString& iniFile) : store_(OpenSettingsFile(iniFile)) {}

AppSettings::~AppSettings() = default;

QVariant AppSettings::Value(const QString& section, const QString& key) const {
    return store_->value(KeyPath(section, key));
}

void AppSettings::SetValue(const QString& section, const QString& key, const QVariant& value) {
    StoreValue(*store_, KeyPath(section, key), value);
}

void AppSettings::Remove(const QString& section, const QString& key) {
    RemoveValue(*store_, KeyPath(section, key));
}

void AppSettings::Sync() {
    store_->sync();
}

QString AppSettings::PortDevice(int portNumber) const {
    return MappedPortDevice(*store_, portNumber);
}

void AppSettings::SetPortDevice(int portNumber, const QString& device) {
    StorePortDevice(*store_, portNumber, device);
}

QString AppSettings::Language() const {
    return ChooseLanguage(Get(settings::kLanguage));
}

} // namespace q720
