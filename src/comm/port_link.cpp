#include "comm/port_link.h"

#include "comm/comm_seams.h"
#include "comm/serial_port.h"
#include "model/string_table.h"

#include "model/safe_path.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <algorithm>

namespace q720 {

namespace {
QString PortKey(int portNumber) {
    return QStringLiteral("Ports/COM%1").arg(portNumber);
}
} // namespace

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
    const QString device = store.value(PortKey(portNumber)).toString().trimmed();
    return device.isEmpty() ? CSerialPort::DefaultPortPath(portNumber) : device;
}

void StorePortDevice(QSettings& store, int portNumber, const QString& device) {
    store.setValue(PortKey(portNumber), device);
}

uint32_t StoredAnswerDelay(const QSettings& store) {
    const qint64 ms = store.value(QStringLiteral("Settings/AnswerDelay"), 0).toLongLong();
    return static_cast<uint32_t>(std::clamp<qint64>(ms, 0, kMaxAnswerDelayMs));
}

int32_t StoredDisplayInterval(const QSettings& store) {
    bool ok = false;
    const qint64 ms = store.value(QStringLiteral("Settings/DisplayInterval")).toLongLong(&ok);
    return static_cast<int32_t>(std::clamp<qint64>(
        ok ? ms : kStandardDisplayInterval, kShortestDisplayInterval, kLongestDisplayInterval));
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
