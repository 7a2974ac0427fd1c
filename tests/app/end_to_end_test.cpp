#include "app_fixture.h"

#include "comm/comm_log.h"
#include "model/config_file.h"
#include "model/string_table.h"

#include <QDir>

using namespace q720;
using namespace q720::test;

// Suites named after the behaviour they check, all on the program fixture.
namespace {
using EndToEnd = AppTest;
using TraceFolder = AppTest;
} // namespace

// The whole way a user goes: the program starts with an instrument on a pseudo-terminal, reads
// its parameters, saves them to a file and opens that file again.
TEST_F(EndToEnd, ReadFromTheInstrumentSaveAndOpenAgain) {
    sim::InstrumentOptions options = FastInstrument();
    options.device.parameters.machineFactor = 42.5;
    options.device.parameters.limitLow[1] = 650.0;
    options.device.parameters.configName = "PUMP-7";
    ConnectInstrument(options);
    ASSERT_TRUE(Start());
    ASSERT_TRUE(app->IsPortOpen());

    messages.Expect(BoxAnswer::Yes); // read the parameters
    ASSERT_TRUE(Frame().RunCommand(ID_READ_PARAMETERS));
    EXPECT_EQ(messages.Boxes().size(), 1u) << "values differ: no 'identical' box";
    EXPECT_TRUE(Doc().IsModified());
    EXPECT_EQ(Doc().Config().configName, "PUMP-7");

    const QString path = dir.Path("pump7.qxc");
    AnswerFileDialog(path);
    ASSERT_TRUE(Frame().RunCommand(ID_FILE_SAVE_AS));
    EXPECT_EQ(Frame().windowTitle(), "pump7.qxc - Tachometer Q720");

    ASSERT_TRUE(Frame().RunCommand(ID_FILE_NEW));
    EXPECT_EQ(Doc().Config().machineFactor, 1.0);

    AnswerFileDialog(path);
    ASSERT_TRUE(Frame().RunCommand(ID_FILE_OPEN));
    EXPECT_EQ(Frame().windowTitle(), "pump7.qxc - Tachometer Q720");
    EXPECT_EQ(Doc().Config().machineFactor, 42.5);
    EXPECT_EQ(Doc().Config().limitLow[1], 650.0);
    EXPECT_EQ(Doc().Config().configName, "PUMP-7");
    EXPECT_FALSE(Doc().IsModified());

    // The file holds what the instrument held, and reading it again finds nothing different.
    messages.Expect(BoxAnswer::Yes);
    messages.Expect(BoxAnswer::Ok);
    ASSERT_TRUE(Frame().RunCommand(ID_READ_PARAMETERS));
    EXPECT_TRUE(messages.Lines().back().contains("are identical"));
    EXPECT_TRUE(messages.AllAnswered());
}

TEST_F(TraceFolder, TraceFolderSettingRecordsTheExchanges) {
    for (bool traced : {false, true}) {
        SCOPED_TRACE(traced);
        const QString folder = dir.Path(traced ? "trace-on" : "trace-off");
        QDir().mkpath(folder);
        Set("Settings", "TraceDirectory", traced ? folder : QString());
        if (!instrument)
            ConnectInstrument();
        ASSERT_TRUE(Start());
        messages.Expect(BoxAnswer::Yes);
        messages.Expect(BoxAnswer::Ok);
        ASSERT_TRUE(Frame().RunCommand(ID_READ_PARAMETERS));
        EXPECT_EQ(QDir(folder).entryList(QDir::Files),
                  traced ? QStringList{"Q720_ReadLog.txt"} : QStringList{});
        app->ExitInstance();
        app.reset();
    }
    SetTraceDirectory(QString());
}
