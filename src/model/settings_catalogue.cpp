/*
 * Reads and writes the entries described in settings_catalogue.h through a QSettings store,
 * addressing each one as "section/key". Reads turn a missing or unreadable value into the entry's
 * default and clamp whole numbers into range. Writes go through StoreValue, so a value equal to
 * the stored one is not set again. The history database path is placed in the home folder or in
 * the program's local data folder.
 */
#include "model/settings_catalogue.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <algorithm>

namespace q720 {

namespace {

template <typename Setting> QString KeyPath(const Setting& setting) {
    return setting.section + QLatin1Char('/') + setting.key;
}

// A history path as the setting gives it, taken in the data folder unless it is absolute or
// starts at the home folder.
QString InDataFolder(const QString& path) {
    // A bare "~" or a leading "~/" means the home folder. mid(1) drops only the tilde, so
    // "~/h.sqlite" becomes home + "//h.sqlite", which cleanPath turns into home + "/h.sqlite"; a
    // lone "~" gives home itself.
    bool home = path == QLatin1String("~") || path.startsWith(QLatin1String("~/"));
#ifdef Q_OS_WIN
    home = home || path.startsWith(QLatin1String("~\\"));
#endif
    if (home)
        return QDir::cleanPath(QDir::homePath() + QLatin1Char('/') + path.mid(1));
    if (QDir::isAbsolutePath(path))
        return QDir::cleanPath(path);
    // Any other relative path, such as the default "history.sqlite", lands in AppLocalDataLocation
    // whatever the working folder is.
    return QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) +
                           QLatin1Char('/') + path);
}

} // namespace

int ReadSetting(const QSettings& store, const IntegerSetting& setting) {
    // Read wide, so that a number too large for the type is still a number out of range.
    bool ok = false;
    const qint64 value = store.value(KeyPath(setting)).toLongLong(&ok);
    // For kDisplayInterval, a stored 99999 reads as 10000, while "abc" or a missing key fails
    // toLongLong and reads as 2500.
    return ok ? static_cast<int>(std::clamp<qint64>(value, setting.lowest, setting.highest))
              : setting.defaultValue;
}

QString ReadSetting(const QSettings& store, const TextSetting& setting) {
    const QVariant value = store.value(KeyPath(setting));
    if (!value.isValid() || !value.canConvert<QString>())
        return setting.defaultValue;
    if (!setting.trimmed)
        return value.toString();
    // Only a trimmed entry falls back to the default on blank text; an untrimmed one returns an
    // empty string as it stands.
    const QString text = value.toString().trimmed();
    return text.isEmpty() ? setting.defaultValue : text;
}

void StoreValue(QSettings& store, const QString& key, const QVariant& value) {
    const QVariant stored = store.value(key);
    // A stored string counts as equal when its text matches the new value's text, so an int 5 does
    // not rewrite a stored "5". String lists are left to the plain comparison.
    const bool same =
        stored.isValid() &&
        (stored == value ||
         (stored.typeId() == QMetaType::QString && value.typeId() != QMetaType::QStringList &&
          value.canConvert<QString>() && stored.toString() == value.toString()));
    if (!same)
        store.setValue(key, value);
}

void RemoveValue(QSettings& store, const QString& key) {
    if (store.contains(key))
        store.remove(key);
}

void WriteSetting(QSettings& store, const IntegerSetting& setting, int value) {
    StoreValue(store, KeyPath(setting), value);
}

void WriteSetting(QSettings& store, const TextSetting& setting, const QString& value) {
    StoreValue(store, KeyPath(setting), value);
}

void RemoveSetting(QSettings& store, const TextSetting& setting) {
    RemoveValue(store, KeyPath(setting));
}

QString SettingName(const TextSetting& setting) {
    return QStringLiteral("\"%1\"/\"%2\"").arg(setting.section, setting.key);
}

namespace settings {

TextSetting PortDevice(int portNumber, const QString& builtIn) {
    // Port n uses key "COMn" in the Ports section, trimmed, with `builtIn` as its default.
    return {kPortsSection, QStringLiteral("COM%1").arg(portNumber), builtIn, true};
}

TextSetting RecentFile(int index) {
    // `index` counts from 0, so index 0 gives key "File1".
    return {kRecentFileSection, QStringLiteral("File%1").arg(index + 1)};
}

} // namespace settings

QString HistoryDatabasePath(const QSettings& store) {
    return InDataFolder(ReadSetting(store, settings::kHistoryDatabase));
}

QString DefaultHistoryDatabasePath() {
    return InDataFolder(settings::kHistoryDatabase.defaultValue);
}

} // namespace q720
