/*
 * Chooses the interface number (none, or COM1 to COM9), the answer delay, and, where ports have
 * device paths, the device for each interface. The port list's position is the interface number; a
 * simulated instrument adds one entry after COM9. Paths typed for several interfaces are kept in
 * editedDevices_ as the user moves between them, and deviceOf_ supplies the stored path of any
 * interface not edited. Choice gathers the result, and accept hands it to apply_, staying open
 * when apply_ returns false.
 */
#include "dialogs/interface_dialog.h"

#include "comm/comm_seams.h"
#include "dialogs/layout_tab_order.h"
#include "model/string_table.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSerialPortInfo>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

namespace q720 {

namespace {
// Position n of the port list is COMn, so the list holds 10 entries, 0 meaning none.
constexpr int kHighestPort = 9;

#ifdef Q_OS_WIN
// On Windows the device row is not built, and Choice returns no device.
constexpr bool kPortsHaveDevices = false;
#else
constexpr bool kPortsHaveDevices = true;
#endif
} // namespace

InterfaceDialog::InterfaceDialog(int commPort, DeviceOf deviceOf, QWidget* parent)
    : QDialog(parent), deviceOf_(std::move(deviceOf)), openedPort_(commPort) {
    setObjectName(QStringLiteral("interfaceDialog"));
    setWindowTitle(tr("Setting  < Interface >"));

    portList_ = new QComboBox(this);
    portList_->setObjectName(QStringLiteral("portList"));
    portList_->addItem(tr("No Interface"));
    for (int n = 1; n <= kHighestPort; ++n)
        portList_->addItem(tr("Serial Interface COM%1").arg(n));
    // A stored number outside 0 to 9, such as 12, gives -1: no selection.
    portList_->setCurrentIndex(commPort >= 0 && commPort <= kHighestPort ? commPort : -1);

    auto* label = new QLabel(tr("Interface for Communication Q720 <=> PC"), this);
    label->setBuddy(portList_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(portList_);

    if (kPortsHaveDevices) {
        deviceList_ = new QComboBox(this);
        deviceList_->setObjectName(QStringLiteral("deviceList"));
        deviceList_->setEditable(true);
        deviceList_->setInsertPolicy(QComboBox::NoInsert);
        // Wide enough for 24 characters of a path.
        deviceList_->setMinimumContentsLength(24);
        // The path is typed into the list's own field, which the label beside the list does
        // not name.
        deviceList_->lineEdit()->setAccessibleName(tr("Device of this interface"));
        rescan_ = new QPushButton(tr("&Rescan"), this);
        rescan_->setToolTip(tr("Look again for serial ports and USB adapters"));
        deviceInfo_ = new QLabel(this);
        deviceInfo_->setObjectName(QStringLiteral("deviceInfo"));
        deviceInfo_->setWordWrap(true);

        auto* deviceRow = new QHBoxLayout;
        deviceRow->addWidget(deviceList_, 1);
        deviceRow->addWidget(rescan_);
        auto* deviceLabel = new QLabel(tr("De&vice of this interface:"), this);
        deviceLabel->setBuddy(deviceList_);
        layout->addSpacing(6);
        layout->addWidget(deviceLabel);
        layout->addLayout(deviceRow);
        layout->addWidget(deviceInfo_);

        // The list is filled before the handlers are connected, and ShowDeviceOf then shows the
        // opened interface's device.
        FillDeviceList();
        connect(rescan_, &QPushButton::clicked, this, [this] {
            // The typed path is stored first: ShowDeviceOf replaces the edit text with the stored
            // path, and without this step the typing would be lost.
            RememberDevice();
            FillDeviceList();
            ShowDeviceOf(shownPort_);
        });
        connect(portList_, &QComboBox::currentIndexChanged, this, [this](int index) {
            // Stores the path of the interface being left before the new interface's path replaces
            // it.
            RememberDevice();
            ShowDeviceOf(index);
        });
        connect(deviceList_, &QComboBox::currentTextChanged, this,
                &InterfaceDialog::DescribeDevice);
        ShowDeviceOf(portList_->currentIndex());
    }

    // Beside the interface: a network serial server or an adapter's latency timer holds the
    // answer back, and its windows must allow for that.
    answerDelay_ = new QSpinBox(this);
    answerDelay_->setObjectName(QStringLiteral("answerDelay"));
    // The spin box limits the delay to 0 through kMaxAnswerDelayMs.
    answerDelay_->setRange(0, static_cast<int>(kMaxAnswerDelayMs));
    // The arrows change the delay 10 ms at a time.
    answerDelay_->setSingleStep(10);
    answerDelay_->setSuffix(QStringLiteral(" ms"));
    auto* delayLabel = new QLabel(LoadText(IDS_ANSWER_DELAY_LABEL), this);
    delayLabel->setWordWrap(true);
    delayLabel->setBuddy(answerDelay_);
    auto* delayRow = new QHBoxLayout;
    delayRow->addWidget(delayLabel, 1);
    delayRow->addWidget(answerDelay_);
    layout->addSpacing(6);
    layout->addLayout(delayRow);

    simulationNote_ = new QLabel(this);
    simulationNote_->setWordWrap(true);
    simulationNote_->hide();
    layout->addWidget(simulationNote_);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &InterfaceDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addSpacing(8);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    SetLayoutTabOrder(this);
}

void InterfaceDialog::SetSimulatedDevice(const QString& device) {
    simulationNote_->setText(
        tr("This run uses the simulated instrument on %1. A choice made here replaces it until "
           "the program ends.")
            .arg(device));
    simulationNote_->setVisible(!device.isEmpty());
    // The list shows what is in use: an entry of its own after COM9, chosen until the user
    // picks another. Keeping it changes nothing.
    if (device.isEmpty() || simulatedIndex_ >= 0)
        return;
    simulatedDevice_ = device;
    portList_->addItem(LoadText(IDS_SIMULATED_INTERFACE));
    // Entries 0 to 9 come before it, so this is 10.
    simulatedIndex_ = portList_->count() - 1;
    // Where the device row exists, this change runs the port-list handler: the path of the
    // interface left is stored, and the simulated device is shown disabled.
    portList_->setCurrentIndex(simulatedIndex_);
}

void InterfaceDialog::SetAnswerDelay(int ms) {
    answerDelay_->setValue(ms); // the spin box keeps it within its range
}

InterfaceChoice InterfaceDialog::Choice() const {
    InterfaceChoice choice;
    choice.answerDelayMs = answerDelay_->value();
    if (simulatedIndex_ >= 0 && portList_->currentIndex() == simulatedIndex_) {
        // The simulation stays: the stored interface and its device as they were.
        choice.portNumber = std::max(openedPort_, 0);
        // The stored path only: edits made while the simulated entry was chosen are not taken.
        if (deviceList_ && choice.portNumber > 0 && deviceOf_)
            choice.device = deviceOf_(choice.portNumber);
        return choice;
    }
    // An interface number beyond the list opens the dialog without a selection: none.
    choice.portNumber = std::max(portList_->currentIndex(), 0);
    if (deviceList_ && choice.portNumber > 0)
        choice.device = choice.portNumber == shownPort_ ? deviceList_->currentText().trimmed()
                                                        : DeviceFor(choice.portNumber);
    return choice;
}

void InterfaceDialog::FillDeviceList() {
    // The typed text is saved and restored around clear, so a rescan keeps it.
    const QString text = deviceList_->currentText();
    // Blocked so that clearing and adding items does not trigger DescribeDevice.
    const QSignalBlocker block(deviceList_);
    deviceList_->clear();
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
        QStringList about;
        if (!info.description().isEmpty())
            about << info.description();
        if (!info.manufacturer().isEmpty())
            about << info.manufacturer();
        if (!info.serialNumber().isEmpty())
            about << tr("serial number %1").arg(info.serialNumber());
        // The item text is the port's system location. The item data is its description,
        // manufacturer and serial number, joined with commas, for DescribeDevice.
        deviceList_->addItem(info.systemLocation(), about.join(QStringLiteral(", ")));
    }
    deviceList_->setEditText(text);
}

QString InterfaceDialog::DeviceFor(int portNumber) const {
    // The edited path comes first, then deviceOf_, then an empty string.
    return editedDevices_.value(portNumber, deviceOf_ ? deviceOf_(portNumber) : QString());
}

void InterfaceDialog::RememberDevice() {
    // Only COM1 to COM9 are stored: none (0) and the simulated entry (10) have no path of their
    // own.
    if (shownPort_ > 0 && shownPort_ <= kHighestPort)
        editedDevices_[shownPort_] = deviceList_->currentText().trimmed();
}

void InterfaceDialog::ShowDeviceOf(int portNumber) {
    shownPort_ = portNumber;
    // The simulated entry shows the simulated device, disabled, with no description.
    const bool simulated = simulatedIndex_ >= 0 && portNumber == simulatedIndex_;
    const bool hasDevice = portNumber > 0 && !simulated;
    deviceList_->setEnabled(hasDevice);
    rescan_->setEnabled(hasDevice);
    deviceList_->setEditText(simulated   ? simulatedDevice_
                             : hasDevice ? DeviceFor(portNumber)
                                         : QString());
    if (simulated) {
        deviceInfo_->clear();
        return;
    }
    DescribeDevice(deviceList_->currentText());
}

void InterfaceDialog::DescribeDevice(const QString& device) {
    // Only an exact match with a port found by the last scan gives a description.
    const int i = deviceList_->findText(device.trimmed());
    if (i >= 0)
        deviceInfo_->setText(deviceList_->itemData(i).toString());
    else if (device.trimmed().isEmpty() || shownPort_ <= 0)
        deviceInfo_->clear();
    else
        deviceInfo_->setText(tr("Not among the serial ports found on this computer."));
}

void InterfaceDialog::accept() {
    // A false result from apply_ keeps the dialog open with the user's choices as they are.
    if (apply_ && !apply_(Choice()))
        return;
    QDialog::accept();
}

} // namespace q720
