#pragma once

#include <QDialog>
#include <QHash>
#include <QString>
#include <functional>

class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace q720 {

// What the Interface dialog hands back.
struct InterfaceChoice {
    int portNumber = 0;    // 0: no interface, else COM<n>
    QString device;        // outside Windows, the device chosen for COM<n>; empty on Windows
    int answerDelayMs = 0; // extra answer time for a line with latency
};

// Chooses the serial interface (none or COM1..COM9). Outside Windows it also shows, and lets
// the user change, the device behind the chosen number. The caller opens what was chosen.
class InterfaceDialog : public QDialog {
    Q_OBJECT
public:
    // The device the settings give a COM number.
    using DeviceOf = std::function<QString(int portNumber)>;
    // Carries out the choice when OK is pressed; false keeps the dialog open (the caller has
    // told the user why).
    using Apply = std::function<bool(const InterfaceChoice&)>;

    InterfaceDialog(int commPort, DeviceOf deviceOf, QWidget* parent = nullptr);

    // The choice shown now; what OK carried out once accepted.
    InterfaceChoice Choice() const;
    void SetApply(Apply apply) { apply_ = std::move(apply); }
    // Set when this run uses a simulated instrument: shown, so that the user knows why the
    // chosen interface is not the one in use.
    void SetSimulatedDevice(const QString& device);
    // The extra answer time shown (milliseconds, 0 to kMaxAnswerDelayMs).
    void SetAnswerDelay(int ms);

    QComboBox& PortList() const { return *portList_; }
    // Null on Windows, where the number names the device.
    QComboBox* DeviceList() const { return deviceList_; }
    QSpinBox& AnswerDelay() const { return *answerDelay_; }

    void accept() override;

private:
    void ShowDeviceOf(int portNumber);
    void DescribeDevice(const QString& device);
    void RememberDevice();
    void FillDeviceList();
    QString DeviceFor(int portNumber) const;

    DeviceOf deviceOf_;
    Apply apply_;
    QComboBox* portList_ = nullptr;
    QComboBox* deviceList_ = nullptr;
    QLabel* deviceInfo_ = nullptr;
    QLabel* simulationNote_ = nullptr;
    QSpinBox* answerDelay_ = nullptr;
    QPushButton* rescan_ = nullptr;
    int shownPort_ = 0;
    int openedPort_ = 0;
    // The simulated instrument's entry in the port list, when this run uses one.
    int simulatedIndex_ = -1;
    QString simulatedDevice_;
    // Devices typed or picked in this dialog, by interface number.
    QHash<int, QString> editedDevices_;
};

} // namespace q720
