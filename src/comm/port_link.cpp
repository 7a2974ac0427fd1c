#include "comm/port_link.h"

#include "comm/comm_seams.h"
#include "comm/serial_port.h"
#include "model/safe_path.h"
#include "model/settings_catalogue.h"
#include "model/string_table.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace q720 {

namespace {

// Whether the store's file may be read and written: missing, or a regular file reached on the
// path rules of every file the programs write.
bool UsableSettingsFile(const QString& path) {
    QByteArray resolved;
    if (!ResolveSafePath(path, resolved, nullptr))
        return false;
    const QFileInfo info(QFile::decodeName(resolved));
    return !info.exists() || info.isFile();
}

// A store that reads nothing and can write nothing: QSettings neither blocks on nor creates a
// folder, so the root folder stands for a file that cannot be used.
std::unique_ptr<QSettings> UnusableStore() {
    return std::make_unique<QSettings>(QDir::rootPath(), QSettings::IniFormat);
}

} // namespace

std::unique_ptr<QSettings> OpenUserSettings() {
#ifndef Q_OS_WIN
    const QString path = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                         QStringLiteral("/Morvex/") + LoadText(IDS_APP_TITLE) +
                         QStringLiteral(".conf");
    if (!UsableSettingsFile(path)) {
        qWarning("%s", qPrintable(LoadText(IDS_SETTINGS_UNUSABLE).arg(path)));
        return UnusableStore();
    }
#endif
    return std::make_unique<QSettings>(QStringLiteral("Morvex"), LoadText(IDS_APP_TITLE));
}

std::unique_ptr<QSettings> OpenSettingsFile(const QString& iniFile) {
    if (!UsableSettingsFile(iniFile)) {
        qWarning("%s", qPrintable(LoadText(IDS_SETTINGS_UNUSABLE).arg(iniFile)));
        return UnusableStore();
    }
    return std::make_unique<QSettings>(iniFile, QSettings::IniFormat);
}

QString MappedPortDevice(const QSettings& store, int portNumber) {
    return ReadSetting(store,
                       settings::PortDevice(portNumber, CSerialPort::DefaultPortPath(portNumber)));
}

void StorePortDevice(QSettings& store, int portNumber, const QString& device) {
    WriteSetting(store, settings::PortDevice(portNumber), device);
}

uint32_t StoredAnswerDelay(const QSettings& store) {
    return static_cast<uint32_t>(ReadSetting(store, settings::kAnswerDelay));
}

int32_t StoredDisplayInterval(const QSettings& store) {
    return ReadSetting(store, settings::kDisplayInterval);
}

QString InterfaceName(int portNumber) {
    return QStringLiteral("Com%1").arg(portNumber);
}

QString NotAvailableText(const QString& interfaceName, const CSerialPort& port) {
    QString text = LoadText(IDS_SERIAL_INTERFACE) + interfaceName + LoadText(IDS_NOT_AVAILABLE);
    const QString device = port.Path().isEmpty() ? QStringLiteral("(no device)") : port.Path();
    text += QStringLiteral("\n%1: %2").arg(device, port.LastOpenFailureText());
#ifndef Q_OS_WIN
    // The group takes effect only in a new session, which people rarely guess.
    if (port.LastOpenFailure() == OpenFailure::PermissionDenied)
        text += QStringLiteral("\n(sudo usermod -aG dialout $USER, then log out and in again)");
#endif
    return text;
}

void ReportNotAvailable(IUserMessages& messages, BoxOwner owner, const QString& interfaceName,
                        const CSerialPort& port) {
    messages.Beep(BeepKind::Error);
    messages.ShowMessageBox(owner, NotAvailableText(interfaceName, port),
                            LoadText(IDS_INTERFACE_CAPTION), BoxButtons::Ok, BoxIcon::Error);
}

} // namespace q720
