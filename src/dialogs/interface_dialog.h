#pragma once

#include <QDialog>
#include <QHash>

class QComboBox;
class QLabel;
class QPushButton;

namespace q720 {

class AppSettings;
class CSerialPort;
class IUserMessages;

// Chooses the serial interface (none or COM1..COM9) and opens it at once. Outside Windows it
// also shows, and lets the user change, the device behind the chosen number.
class InterfaceDialog : public QDialog {
    Q_OBJECT
public:
    InterfaceDialog(int commPort, CSerialPort& port, AppSettings& settings, IUserMessages& messages,
                    QWidget* parent = nullptr);

    // The interface number chosen; valid after OK.
    int SelectedPort() const;
    // Set when this run uses a simulated instrument: shown, so that the user knows why the
    // chosen interface is not the one in use.
    void SetSimulatedDevice(const QString& device);

    QComboBox& PortList() const { return *portList_; }
    // Null on Windows, where the number names the device.
    QComboBox* DeviceList() const { return deviceList_; }

    void accept() override;

    // "The serial Interface Com<n> is not available !", with what to do where that is known.
    static QString NotAvailableText(int portNumber, const CSerialPort& port);

private:
    void ShowDeviceOf(int portNumber);
    void DescribeDevice(const QString& device);
    void RememberDevice();
    void FillDeviceList();
    QString DeviceFor(int portNumber) const;

    CSerialPort& port_;
    AppSettings& settings_;
    IUserMessages& messages_;
    const int initialPort_;
    QComboBox* portList_ = nullptr;
    QComboBox* deviceList_ = nullptr;
    QLabel* deviceInfo_ = nullptr;
    QLabel* simulationNote_ = nullptr;
    QPushButton* rescan_ = nullptr;
    int shownPort_ = 0;
    // Devices typed or picked in this dialog, by interface number; stored only on success.
    QHash<int, QString> editedDevices_;
};

} // namespace q720
