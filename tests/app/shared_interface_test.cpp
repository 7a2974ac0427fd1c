#include "app_fixture.h"

#include <QProcess>

using namespace q720;
using namespace q720::test;

namespace {

struct CtlResult {
    int exitCode;
    QString err;
};

enum class Behind { Instrument, Nothing, PlainFile };

struct SharedCase {
    const char* name;
    Behind behind;
};

void PrintTo(const SharedCase& c, std::ostream* os) {
    *os << c.name;
}

// q720ctl and the desktop program with the same per-user settings: those of the program, which
// q720ctl finds in the folder that XDG_CONFIG_HOME names.
class SharedInterface : public AppTest, public ::testing::WithParamInterface<SharedCase> {
protected:
    SharedInterface() {
        settings = std::make_unique<AppSettings>(dir.Path("config/Morvex/Tachometer Q720.conf"));
    }

    CtlResult CtlRead(const QString& port) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", dir.Path("config"));
        env.insert("XDG_DATA_HOME", dir.Path("data"));
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(Q720_BIN_DIR "/q720ctl"),
                {"read", "--port", port, "-o", dir.Path("read.qxc")});
        EXPECT_TRUE(p.waitForFinished(20000));
        return {p.exitCode(), QString::fromLocal8Bit(p.readAllStandardError())};
    }
};

const SharedCase kSharedCases[] = {
    {"Instrument", Behind::Instrument},
    {"Nothing", Behind::Nothing},
    {"PlainFile", Behind::PlainFile},
};

} // namespace

TEST_P(SharedInterface, ComNumberOpensTheSameDeviceInBothPrograms) {
#ifdef Q_OS_WIN
    GTEST_SKIP() << "the user's settings live in the registry, which a test must not touch";
#endif
    QString device;
    switch (GetParam().behind) {
    case Behind::Instrument: {
        instrument = std::make_unique<sim::PtyInstrument>(FastInstrument());
        QString error;
        ASSERT_TRUE(instrument->Start(&error)) << error.toStdString();
        device = instrument->DevicePath();
        break;
    }
    case Behind::Nothing:
        device = dir.Path("no-such-device");
        break;
    case Behind::PlainFile:
        dir.Write("plain.txt", "not a port");
        device = dir.Path("plain.txt");
        break;
    }
    settings->SetPortDevice(3, device);
    Set("Settings", "CommPort", 3);
    settings->Sync();

    // One after the other: a port is open in one program at a time.
    const CtlResult ctl = CtlRead("3");
    if (!instrument)
        messages.Expect(BoxAnswer::Ok);
    ASSERT_TRUE(Start());

    if (instrument) {
        EXPECT_EQ(ctl.exitCode, 0) << ctl.err.toStdString();
        EXPECT_GT(InstrumentRequests(), 0);
        EXPECT_TRUE(app->IsPortOpen());
        EXPECT_EQ(app->Port().Path(), device);
        EXPECT_TRUE(messages.Boxes().empty());
        return;
    }
    EXPECT_EQ(ctl.exitCode, 1);
    EXPECT_FALSE(app->IsPortOpen());
    ASSERT_EQ(messages.Boxes().size(), 1u);
    const QString text = messages.Boxes()[0].text;
    EXPECT_TRUE(text.startsWith("The serial Interface Com3 is not available !\n" + device + ": "))
        << text.toStdString();
    EXPECT_EQ(ctl.err.trimmed(), "Error Message  < Interface >: " + text);
}

INSTANTIATE_TEST_SUITE_P(, SharedInterface, ::testing::ValuesIn(kSharedCases),
                         [](const auto& info) { return std::string(info.param.name); });
