/*
 * Tests how the entry exceptions build and show their error box, and the info-message helpers,
 * against a MessageRecorder. FlagProbe sits between the code under test and the recorder and notes
 * IsMessageBoxActive at every beep and box. This lets the tests show that the flag is up for the
 * whole report and down afterwards, even when showing the box throws. It also checks that a copy
 * keeps all six exception fields, and that FillArguments substitutes in a single pass.
 */
#include "entry/entry_errors.h"
#include "support/message_recorder.h"

#include <gtest/gtest.h>
#include <stdexcept>

using namespace q720;
using q720::test::MessageRecorder;

namespace {

// Passes everything on to the recorder and notes the message-box-active flag at each call.
class FlagProbe final : public IUserMessages {
public:
    // Holds the recorder by reference, so the recorder must outlive the probe.
    explicit FlagProbe(MessageRecorder& recorder) : recorder_(recorder) {}
    // One entry per Beep or ShowMessageBox call, in call order.
    std::vector<bool> flags;
    // When set, ShowMessageBox throws after noting the flag and never reaches the recorder.
    bool throwOnBox = false;

    void Beep(BeepKind kind) override {
        // The flag is noted before forwarding, so it shows the state the code under test set up
        // for this call.
        flags.push_back(IsMessageBoxActive());
        recorder_.Beep(kind);
    }
    BoxAnswer ShowMessageBox(BoxOwner owner, const QString& text, const QString& caption,
                             BoxButtons buttons, BoxIcon icon) override {
        flags.push_back(IsMessageBoxActive());
        if (throwOnBox)
            throw std::runtime_error("no box");
        return recorder_.ShowMessageBox(owner, text, caption, buttons, icon);
    }

private:
    MessageRecorder& recorder_;
};

} // namespace

// Each case pairs an exception with the caption and text its ReportError must put into a single
// error box.
TEST(ErrorBox, CaptionAndTextFromTheSixFields) {
    // Built outside the table because SetCaptionPrefix must be called on it; the prefix ends up
    // inside the caption's angle brackets, before the label.
    CRangeException prefixed(565, IDS_OUT_OF_RANGE, IDS_LIMIT_LOW, {}, "0.0000", "5.0000E+05");
    prefixed.SetCaptionPrefix("Limit 1 : ");
    struct Case {
        // A reference member: the temporaries in the cases array are bound here and live as long
        // as the array.
        const CQXException& error;
        const char* caption;
        const char* text;
    };
    const Case cases[] = {
        {CRangeException(514, IDS_OUT_OF_RANGE, IDS_MACHINE_FACTOR, {}, "1.0000E-07", "9.9999E+07"),
         "Invalid Input  < Machine Factor >",
         "The input value must be within the range\n1.0000E-07 ... 9.9999E+07 !"},
        {prefixed, "Invalid Input  < Limit 1 : Limit Low >",
         "The input value must be within the range\n0.0000 ... 5.0000E+05 !"},
        {CInputException(514, IDS_SIGN_POSITION, IDS_MACHINE_FACTOR, {}, "-"),
         "Invalid Input  < Machine Factor >",
         "The sign (-) must be entered on first position or directly entered after the exponent "
         "symbol (E) !"},
        {CInputException(514, IDS_EXPONENT_RANGE, IDS_MACHINE_FACTOR),
         "Invalid Input  < Machine Factor >",
         "The exponent input value must be within the range\n-12 ... +12  !"},
        {CLowHighRangeException(565, IDS_LOW_NOT_BELOW_HIGH, IDS_LIMIT_PAIR,
                                "Limit 2 : ", "Limit Low", "Limit High"),
         "Invalid Input  < Limit 2 : Limit >",
         "< Limit Low >  must be smaller than\n< Limit High >  !"},
    };
    for (const Case& k : cases) {
        MessageRecorder recorder;
        FlagProbe probe(recorder);
        // Queues the answer for the one box each report shows.
        recorder.Expect(BoxAnswer::Ok);
        k.error.ReportError(probe);
        ASSERT_EQ(recorder.Boxes().size(), 1u) << k.caption;
        const MessageRecorder::Box& box = recorder.Boxes()[0];
        EXPECT_EQ(box.caption, k.caption);
        EXPECT_EQ(box.text, k.text);
        EXPECT_EQ(box.buttons, BoxButtons::Ok);
        EXPECT_EQ(box.icon, BoxIcon::Error);
        EXPECT_EQ(recorder.Beeps(), std::vector<BeepKind>{BeepKind::Error});
        // True at both calls, so the flag is raised before the beep and not only around the box.
        EXPECT_EQ(probe.flags, (std::vector<bool>{true, true})) << k.caption;
        // Cleared again once ReportError returns.
        EXPECT_FALSE(IsMessageBoxActive());
    }
}

TEST(ErrorBox, ACopyCarriesAllSixFields) {
    // Control id, message, label, caption prefix and two arguments, the six fields the copy must
    // keep.
    CInputException original(7, IDS_MAX_DIGITS, IDS_PASS_NUMBER, "P", "4", "x");
    const CInputException copy = original;
    EXPECT_EQ(copy.ControlId(), 7);
    EXPECT_EQ(copy.MessageId(), IDS_MAX_DIGITS);
    EXPECT_EQ(copy.LabelId(), IDS_PASS_NUMBER);
    EXPECT_EQ(copy.CaptionPrefix(), "P");
    EXPECT_EQ(copy.Argument1(), "4");
    EXPECT_EQ(copy.Argument2(), "x");
}

TEST(ErrorBox, FlagIsClearedWhenTheBoxFails) {
    MessageRecorder recorder;
    FlagProbe probe(recorder);
    probe.throwOnBox = true;
    // The exception from the failing box propagates out of ReportError unchanged.
    EXPECT_THROW(CInputException(1, IDS_BAD_CHARACTER, IDS_CONFIG_NAME).ReportError(probe),
                 std::runtime_error);
    // Even on that exception the flag must drop, or later boxes would see it still up.
    EXPECT_FALSE(IsMessageBoxActive());
}

// %1 and %2 are replaced in one pass over the text, so text inside an argument is never scanned
// again.
TEST(ErrorBox, ArgumentsFilledInOnePass) {
    struct Case {
        const char* text;
        const char* argument1;
        const char* argument2;
        const char* result;
    };
    const Case cases[] = {
        {"a%1b%2c", "", "", "abc"},
        {"%2 < %1", "x", "y", "y < x"},
        {"%1 %2", "x%2", "y", "x%2 y"}, // an argument's own placeholder is left alone
        {"100% %3 %", "x", "y", "100% %3 %"},
    };
    for (const Case& k : cases)
        EXPECT_EQ(FillArguments(k.text, k.argument1, k.argument2), k.result) << k.text;
}

TEST(InfoBox, BothFormsBeepAndShowWithTheInformationIcon) {
    MessageRecorder recorder;
    FlagProbe probe(recorder);
    recorder.Expect(BoxAnswer::Ok);
    recorder.Expect(BoxAnswer::Ok);
    // One overload takes the caption as a QString, the other as a StringId.
    ShowInfoMessage(probe, "Done.", QStringLiteral("Note"));
    ShowInfoMessage(probe, "Done.", IDS_INVALID_INPUT_CAPTION);
    ASSERT_EQ(recorder.Boxes().size(), 2u);
    EXPECT_EQ(recorder.Boxes()[0].caption, "Note");
    // A caption taken from a string id is shown as it stands; its placeholders are not filled.
    EXPECT_EQ(recorder.Boxes()[1].caption, "Invalid Input  < %1%2 >");
    for (const MessageRecorder::Box& box : recorder.Boxes()) {
        EXPECT_EQ(box.text, "Done.");
        EXPECT_EQ(box.buttons, BoxButtons::Ok);
        EXPECT_EQ(box.icon, BoxIcon::Information);
    }
    EXPECT_EQ(recorder.Beeps(),
              (std::vector<BeepKind>{BeepKind::Information, BeepKind::Information}));
    // Four entries, a beep and a box for each of the two calls, all with the flag up.
    EXPECT_EQ(probe.flags, (std::vector<bool>(4, true)));
    EXPECT_FALSE(IsMessageBoxActive());
}
