// The engine on a real serial port: the simulated instrument behind a pseudo-terminal, opened
// with QSerialPort, in real time.
#include "comm/device_commands.h"
#include "comm/parameter_procedures.h"
#include "comm/serial_port.h"
#include "sim/pty_instrument.h"
#include "support/message_recorder.h"
#include "support/notification_recorder.h"

#include <gtest/gtest.h>

namespace q720 {
namespace {

class TransfersOverAPseudoTerminal : public ::testing::Test {
protected:
    void SetUp() override {
        sim::InstrumentOptions options;
        options.pace = false;
        options.device.parameters.machineFactor = 12.5;
        instrument = std::make_unique<sim::PtyInstrument>(options);
        QString error;
        ASSERT_TRUE(instrument->Start(&error)) << error.toStdString();
        ASSERT_TRUE(port.Open(instrument->DevicePath()));
    }

    std::unique_ptr<sim::PtyInstrument> instrument;
    CSerialPort port;
    SteadyClock clock;
    test::MessageRecorder messages;
    test::NotificationRecorder window;
    CommSeams seams{port, clock, messages, window};
};

TEST_F(TransfersOverAPseudoTerminal, ReadsTheParametersOverAPseudoTerminal) {
    CDeviceInfo device;
    CConfig config;
    ASSERT_TRUE(ReadParameters(seams, {0, window, device, config}));
    EXPECT_EQ(config.machineFactor, 12.5);
    EXPECT_EQ(device.model, "Q7x1");
    EXPECT_TRUE(messages.Boxes().empty());
}

TEST_F(TransfersOverAPseudoTerminal, APulledDeviceEndsWithTheNoAnswerMessage) {
    instrument->Stop(); // the far end of the terminal is gone, as with a pulled adapter
    messages.Expect(BoxAnswer::Ok);
    CDeviceCommands device(seams);
    double version = 0;
    // The retries' timing is checked in virtual time (RetriesAndTimeouts); here the ctest timeout
    // only bounds a hang.
    EXPECT_FALSE(device.ReadFirmwareVersion(0, version));
    ASSERT_EQ(messages.Boxes().size(), 1u);
    EXPECT_EQ(messages.Boxes()[0].text, "No answer from Q720 received !\n-> Timeout");
    EXPECT_EQ(messages.Boxes()[0].caption, "Error Message  < Communication >");
}

} // namespace
} // namespace q720
