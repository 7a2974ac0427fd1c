/*
 * Tests the read and write parameter commands, their failure notices and the checks made before
 * the window closes, with the program fixture talking to a simulated instrument. Each test
 * connects the instrument (if any) before starting the program and queues the answers the message
 * boxes will get before running a command. It then compares the recorded box lines, buttons, icons
 * and beeps with the expected text, and checks the document's state, the status bar panes and how
 * many requests reached the instrument. Two parameterised suites run tables of answers: one for a
 * read while there are unsaved changes, and one for the check made before closing.
 */
#include "app_fixture.h"

#include "app/main_status_bar.h"
#include "comm/parameter_procedures.h"
#include "comm/protocol.h"
#include "model/string_table.h"

using namespace q720;
using namespace q720::test;

// Suites named after the behaviour they check, all on the program fixture.
namespace {
using ReadCommand = AppTest;
using WriteCommand = AppTest;
using FailureNotices = AppTest;
using ClosingTheWindow = AppTest;
} // namespace

namespace {

// Starts from the fast instrument and applies the option string on top. A parse error fails the
// test without stopping it. pace is forced to false after parsing, which overrides any value the
// string gave it.
sim::InstrumentOptions Instrument(const char* options) {
    sim::InstrumentOptions o = AppTest::FastInstrument();
    QString error;
    EXPECT_TRUE(sim::ParseInstrumentOptions(QString::fromLatin1(options), o, &error))
        << error.toStdString();
    o.pace = false;
    return o;
}

} // namespace

// Two answers are queued: Yes to the read question and Ok to the "identical" notice. A matching
// read sets deviceKnownBits to 1 and leaves the document unmodified, with panes 1 and 2 empty.
TEST_F(ReadCommand, ReadingWhatTheFileHoldsSaysIdentical) {
    ConnectInstrument();
    ASSERT_TRUE(Start());
    messages.Expect(BoxAnswer::Yes);
    messages.Expect(BoxAnswer::Ok);
    ASSERT_TRUE(Frame().RunCommand(ID_READ_PARAMETERS));

    EXPECT_EQ(messages.Lines(),
              (std::vector<QString>{
                  kReadQuestion,
                  "Parameter comparision  < Configuration and Process Parameter >: The parameters "
                  "read from Q7x1 are identical to the corresponding parameters in the opened "
                  "file."}));
    EXPECT_EQ(messages.Beeps(), (std::vector<BeepKind>{BeepKind::Question, BeepKind::Information}));
    EXPECT_EQ(messages.Boxes()[0].buttons, BoxButtons::YesNo);
    EXPECT_EQ(messages.Boxes()[1].icon, BoxIcon::Information);
    EXPECT_EQ(Frame().StatusBar().PaneText(0), "Ready.");
    EXPECT_EQ(Doc().deviceKnownBits, 1);
    EXPECT_EQ(Doc().DeviceInfo().serialNumber, 12345678);
    EXPECT_FALSE(Doc().IsModified());
    EXPECT_EQ(Frame().StatusBar().PaneText(1), "");
    EXPECT_EQ(Frame().StatusBar().PaneText(2), "");
}

// An adapter pulled and plugged in again: the read that meets the gone device fails as before,
// and the next one reaches the instrument that came back, without a restart.
TEST_F(ReadCommand, AnInstrumentThatCameBackIsReadAgainWithoutARestart) {
    // The instrument's link path lies in the test's directory, so a second instrument can be
    // created at the same path. Port 1 is pointed at that path so the program opens it.
    sim::InstrumentOptions options = FastInstrument();
    options.linkPath = dir.Path("q720");
    ConnectInstrument(options);
    settings->SetPortDevice(1, options.linkPath);
    ASSERT_TRUE(Start());
    ASSERT_TRUE(app->IsPortOpen());
    // Destroying the simulated instrument leaves the program's port open on a path with nothing
    // behind it.
    instrument.reset(); // pulled
    // The three answers are Yes to the read question, then Ok to the "No answer" box and Ok to the
    // box that follows it.
    for (const BoxAnswer answer : {BoxAnswer::Yes, BoxAnswer::Ok, BoxAnswer::Ok})
        messages.Expect(answer);
    ASSERT_TRUE(Frame().RunCommand(ID_READ_PARAMETERS));
    ASSERT_EQ(messages.Lines().size(), 3u);
    EXPECT_TRUE(messages.Lines()[1].contains("No answer")) << messages.Lines()[1].toStdString();

    // A new instrument is created at the same path and the port setting is applied again. Clearing
    // the recorder makes Lines()[1] refer to this read's boxes.
    ConnectInstrument(options); // plugged in again
    settings->SetPortDevice(1, options.linkPath);
    messages.Clear();
    messages.Expect(BoxAnswer::Yes);
    messages.Expect(BoxAnswer::Ok);
    ASSERT_TRUE(Frame().RunCommand(ID_READ_PARAMETERS));
    ASSERT_EQ(messages.Lines().size(), 2u);
    EXPECT_TRUE(messages.Lines()[1].contains("identical")) << messages.Lines()[1].toStdString();
}

// The instrument's machine factor differs from the standard one, so no "identical" box appears.
// The document takes the value and becomes modified, while unwrittenChanges stays 0 because the
// values came from the instrument.
TEST_F(ReadCommand, ReadingOtherValuesMarksTheDocumentModified) {
    sim::InstrumentOptions options = FastInstrument();
    options.device.parameters.machineFactor = 42.0;
    ConnectInstrument(options);
    ASSERT_TRUE(Start());
    messages.Expect(BoxAnswer::Yes);
    ASSERT_TRUE(Frame().RunCommand(ID_READ_PARAMETERS));
    EXPECT_EQ(messages.Boxes().size(), 1u); // no "identical"
    EXPECT_EQ(Doc().Config().machineFactor, 42.0);
    EXPECT_TRUE(Doc().IsModified());
    EXPECT_EQ(Doc().Config().unwrittenChanges, 0u);
}

// Answering No to the read question sends nothing at all, so the request count stays 0 and the
// status pane keeps "Ready.".
TEST_F(ReadCommand, ReadingIsNotStartedWithoutYes) {
    ConnectInstrument();
    ASSERT_TRUE(Start());
    messages.Expect(BoxAnswer::No);
    ASSERT_TRUE(Frame().RunCommand(ID_READ_PARAMETERS));
    EXPECT_EQ(InstrumentRequests(), 0);
    EXPECT_EQ(Frame().StatusBar().PaneText(0), "Ready.");
}

namespace {

// One scenario of answers given after the read question. read tells whether the read goes ahead.
struct UnsavedCase {
    const char* name;
    std::vector<BoxAnswer> answers; // to 5188, "Save changes to ...?", 5189
    bool read;
};

// Cancel at the first question stops the read, and No reads without saving. After Yes, cancelling
// the save prompt or the write offer stops the read. Saving and then declining the write with No
// still reads.
const UnsavedCase kUnsavedCases[] = {
    {"Cancel", {BoxAnswer::Cancel}, false},
    {"No", {BoxAnswer::No}, true},
    // Saving goes through the whole save-modified step, the offer to write included.
    {"YesThenSave", {BoxAnswer::Yes, BoxAnswer::Yes, BoxAnswer::No}, true},
    {"YesThenCancel", {BoxAnswer::Yes, BoxAnswer::Cancel}, false},
    {"YesThenSaveThenCancel", {BoxAnswer::Yes, BoxAnswer::Yes, BoxAnswer::Cancel}, false},
};

// Failure messages name the case, not its bytes.
void PrintTo(const UnsavedCase& c, std::ostream* os) {
    *os << c.name;
}

class ReadWithUnsavedChanges : public AppTest, public ::testing::WithParamInterface<UnsavedCase> {};

} // namespace

// The file holds 1.0 and the edit makes it 2.0, so the document is modified. The status text
// "before" shows whether the read went far enough to set "Ready.".
TEST_P(ReadWithUnsavedChanges, OffersToSaveFirst) {
    const UnsavedCase& c = GetParam();
    ConnectInstrument();
    const QString path = WriteConfigFile("a.qxc", 1.0);
    ASSERT_TRUE(StartWith(path));
    EditParameter(2.0);
    Frame().StatusBar().SetMessageText("before");

    // This Yes answers kReadQuestion, ahead of the case's own answers.
    messages.Expect(BoxAnswer::Yes);
    for (BoxAnswer a : c.answers)
        messages.Expect(a);
    ASSERT_TRUE(Frame().RunCommand(ID_READ_PARAMETERS));

    const std::vector<QString> all{
        kReadQuestion,
        "Tachometer Q720: The modifications have not yet been saved in a file !\nWould you like "
        "to save the modifications before reading the parameters from Q720 (again) ?",
        "Tachometer Q720: Save changes to " + path + "?",
        "Tachometer Q720: The modifications have not yet been written into Q720 !\nWould you "
        "like to write the modifications into Q720 now ?"};
    // Every answer opens one more box. For example, YesThenCancel has 2 answers, so the first 1 +
    // 2 = 3 entries of all are expected.
    EXPECT_EQ(messages.Lines(),
              std::vector<QString>(all.begin(), all.begin() + 1 + c.answers.size()));
    // Every case has at least one answer, so box 1 is always the unsaved-changes question.
    EXPECT_EQ(messages.Boxes()[1].buttons, BoxButtons::YesNoCancel);
    EXPECT_EQ(Frame().StatusBar().PaneText(0), c.read ? "Ready." : "before");
    // Only a read asks the instrument more than the probe's one question.
    EXPECT_EQ(InstrumentRequests() > 1, c.read);
    if (c.read) {
        // The instrument holds the standard parameters, so the document takes them.
        EXPECT_EQ(Doc().Config().machineFactor, CConfig().machineFactor);
    }
}

INSTANTIATE_TEST_SUITE_P(, ReadWithUnsavedChanges, ::testing::ValuesIn(kUnsavedCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The model reported by the instrument is quoted in both messages. A refused read shows an error
// box and then a warning box, and leaves deviceKnownBits at 0.
TEST_F(ReadCommand, ReadingAnotherInstrumentTypeIsRefused) {
    ConnectInstrument(Instrument("model=X999"));
    ASSERT_TRUE(Start());
    messages.Expect(BoxAnswer::Yes);
    messages.Expect(BoxAnswer::Ok);
    messages.Expect(BoxAnswer::Ok);
    ASSERT_TRUE(Frame().RunCommand(ID_READ_PARAMETERS));
    ASSERT_EQ(messages.Boxes().size(), 3u);
    const QString type = QString::fromLatin1(Doc().DeviceInfo().model);
    EXPECT_EQ(messages.Lines()[1], "Error Message  < Configuration >: The parameters of the " +
                                       type + " can't be read with the Q720 PC-Software.");
    EXPECT_EQ(messages.Lines()[2],
              "Warning  < Communication >: The parameters were not (completely) read from " + type +
                  " !");
    EXPECT_EQ(messages.Beeps(),
              (std::vector<BeepKind>{BeepKind::Question, BeepKind::Error, BeepKind::Information}));
    EXPECT_EQ(Doc().deviceKnownBits, 0);
}

// Output range 1 is the current output, but model 720U has a voltage output. The error box with
// both reasons is followed by the warning box with the Information icon.
TEST_F(WriteCommand, WriteRefusedForTheOutputTypeShowsBothReasonsThenTheWarning) {
    ConnectInstrument(Instrument("model=720U"));
    ASSERT_TRUE(Start());
    Doc().Config().outputRange = 1; // 4 ... 20 mA on an instrument with a voltage output
    messages.Expect(BoxAnswer::Yes);
    messages.Expect(BoxAnswer::Ok);
    messages.Expect(BoxAnswer::Ok);
    ASSERT_TRUE(Frame().RunCommand(ID_WRITE_PARAMETERS));
    EXPECT_EQ(messages.Lines(),
              (std::vector<QString>{
                  kWriteQuestion,
                  "Error Message  < Configuration >: The connected Q7x2 does not support the\n"
                  "Output Range < 4 ... 20 mA > !\n\nThe Q7x2 has a Voltage Output instead of a "
                  "Current Output !",
                  "Warning  < Communication >: The parameters have not yet been (completely) "
                  "written into the Q7x2 !"}));
    EXPECT_EQ(messages.Boxes()[1].icon, BoxIcon::Error);
    EXPECT_EQ(messages.Boxes()[2].icon, BoxIcon::Information);
}

// The firmware notice has no icon and no beep. The write still completes: unwrittenChanges is back
// to 0 and the simulated EEPROM holds 3.5.
TEST_F(WriteCommand, WriteIntoOldFirmwareEndsWithThePlainNotice) {
    ConnectInstrument(Instrument("firmware=1.23"));
    ASSERT_TRUE(Start());
    EditParameter(3.5);
    messages.Expect(BoxAnswer::Yes);
    messages.Expect(BoxAnswer::Ok);
    ASSERT_TRUE(Frame().RunCommand(ID_WRITE_PARAMETERS));
    ASSERT_EQ(messages.Boxes().size(), 2u);
    EXPECT_EQ(messages.Boxes()[1].text,
              "Q720 Firmware (v1.23) is not latest release. All parameters can be configured "
              "exept: Configuration -> Sensor -> Sensor Input -> Digital (IQ)!");
    EXPECT_EQ(messages.Boxes()[1].icon, BoxIcon::None);
    EXPECT_EQ(messages.Beeps().size(), 1u); // only the question's
    EXPECT_EQ(Doc().Config().unwrittenChanges, 0u);
    EXPECT_EQ(Doc().deviceKnownBits, 1);
    EXPECT_EQ(instrument->WithDevice([](sim::Q720Device& d) { return d.Eeprom().machineFactor; }),
              3.5);
}

// A write shows only its confirmation, with no save prompt.
TEST_F(WriteCommand, WriteSendsNoSaveQuestion) {
    ConnectInstrument();
    ASSERT_TRUE(Start());
    EditParameter(3.5);
    messages.Expect(BoxAnswer::Yes);
    ASSERT_TRUE(Frame().RunCommand(ID_WRITE_PARAMETERS));
    EXPECT_EQ(messages.Lines(), std::vector<QString>{kWriteQuestion});
    EXPECT_EQ(Frame().StatusBar().PaneText(0), "Ready.");
    EXPECT_TRUE(Doc().IsModified()); // written into the instrument, not into a file
}

// No instrument is connected. The model, output range and known bits are set directly so the
// notices have something to describe.
TEST_F(FailureNotices, ReadAndWriteFailureNoticesWithoutAnInstrument) {
    ASSERT_TRUE(Start());
    Doc().DeviceInfo().model = "Q7x1";
    Doc().Config().outputRange = 2;
    Doc().deviceKnownBits = 1;
    // One notice posted to the frame with its wParam code, and the one box line it must produce,
    // or none.
    struct Case {
        uint32_t message;
        uintptr_t wParam;
        const char* line; // empty: no box
    };
    const Case cases[] = {
        {WM_READ_FAILED, 0,
         "Warning  < Communication >: The parameters were not (completely) read from Q7x1 !"},
        {WM_WRITE_FAILED, 1,
         "Error Message  < Configuration >: The parameters can't be written with the Q720 "
         "PC-Software into the Q7x1."},
        {WM_WRITE_FAILED, 3,
         "Error Message  < Configuration >: The connected Q7x1 does not support the\nOutput Range "
         "< 0 ... 10 V > !\n\nThe Q7x1 has a Current Output instead of a Voltage Output !"},
        {WM_READ_FAILED, 2, ""},
        {WM_WRITE_FAILED, 4, ""},
    };
    // The recorder is cleared for each case, so each comparison covers only that notice. An Ok is
    // queued only when a box is expected.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        messages.Clear();
        if (*c.line)
            messages.Expect(BoxAnswer::Ok);
        Frame().Notify(c.message, c.wParam, 0);
        EXPECT_EQ(messages.Lines(),
                  *c.line ? std::vector<QString>{c.line} : std::vector<QString>{});
    }
    EXPECT_EQ(Doc().deviceKnownBits, 0); // cleared by the communication failure only
}

namespace {

// instrument holds the option string, or nullptr for no interface. unwritten becomes
// unwrittenChanges, newDocument starts without a file, probed says whether the instrument is
// asked, and mayClose is the expected result.
struct CloseCase {
    const char* name;
    const char* instrument; // options; nullptr: no interface
    bool unwritten;
    bool newDocument;
    std::vector<BoxAnswer> answers; // to 5189, and to the write's confirmation
    bool probed;
    bool mayClose;
};

// NoInstrumentAnswers probes the instrument yet closes without a box. YesButWriteDeclined says Yes
// to the write offer and No to the write's confirmation, so closing is refused.
const CloseCase kCloseCases[] = {
    {"NoInterface", nullptr, true, false, {}, false, true},
    {"NothingUnwritten", "", false, false, {}, false, true},
    {"NewDocument", "", true, true, {}, false, true},
    {"NoInstrumentAnswers", "fault=no-answer::always", true, false, {}, true, true},
    {"Cancel", "", true, false, {BoxAnswer::Cancel}, true, false},
    {"No", "", true, false, {BoxAnswer::No}, true, true},
    {"YesWrites", "", true, false, {BoxAnswer::Yes, BoxAnswer::Yes}, true, true},
    {"YesButWriteDeclined", "", true, false, {BoxAnswer::Yes, BoxAnswer::No}, true, false},
};

void PrintTo(const CloseCase& c, std::ostream* os) {
    *os << c.name;
}

class CloseTimeCheck : public AppTest, public ::testing::WithParamInterface<CloseCase> {};

} // namespace

TEST_P(CloseTimeCheck, AsksOnlyWhenAnInstrumentAnswers) {
    const CloseCase& c = GetParam();
    if (c.instrument)
        ConnectInstrument(Instrument(c.instrument));
    const QString path = WriteConfigFile("a.qxc");
    ASSERT_TRUE(c.newDocument ? Start() : StartWith(path));
    // The bool becomes 0 or 1 changes.
    Doc().Config().unwrittenChanges = c.unwritten;
    for (BoxAnswer a : c.answers)
        messages.Expect(a);

    // Every queued answer must be used up, and quiet mode must be off again afterwards, whatever
    // path the check took.
    EXPECT_EQ(Frame().CloseTimeCheck(), c.mayClose);
    if (c.instrument) {
        EXPECT_EQ(InstrumentRequests() > 0, c.probed);
    }
    EXPECT_TRUE(messages.AllAnswered());
    if (!c.answers.empty()) {
        EXPECT_EQ(messages.Lines().at(0),
                  "Tachometer Q720: The modifications have not yet been written into Q720 !\nWould "
                  "you like to write the modifications into Q720 now ?");
        EXPECT_EQ(messages.Boxes().at(0).buttons, BoxButtons::YesNoCancel);
        EXPECT_EQ(messages.Boxes().at(0).icon, BoxIcon::Question);
        EXPECT_EQ(messages.Beeps().at(0), BeepKind::Question);
    }
    EXPECT_FALSE(CProtocol::QuietMode());
}

INSTANTIATE_TEST_SUITE_P(, CloseTimeCheck, ::testing::ValuesIn(kCloseCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The edit makes the document modified and unwrittenChanges is set to 1. Closing asks about saving
// first and then offers the write. Cancelling the write offer refuses the close and keeps the
// window shown.
TEST_F(ClosingTheWindow, ClosingAfterReadingOtherValuesOffersToWriteThem) {
    sim::InstrumentOptions options = FastInstrument();
    options.device.parameters.machineFactor = 42.0;
    ConnectInstrument(options);
    const QString path = WriteConfigFile("a.qxc", 1.0);
    ASSERT_TRUE(StartWith(path));
    EditParameter(2.0);
    Doc().Config().unwrittenChanges = 1;
    messages.Expect(BoxAnswer::No);     // "Save changes to ...?"
    messages.Expect(BoxAnswer::Cancel); // "... written into Q720 ..."
    EXPECT_FALSE(Frame().close());
    ASSERT_EQ(messages.Boxes().size(), 2u);
    // A box's text lacks the "Tachometer Q720: " prefix that its recorded line carries.
    EXPECT_EQ(messages.Boxes()[0].text, "Save changes to " + path + "?");
    EXPECT_TRUE(Frame().isVisible());
}
