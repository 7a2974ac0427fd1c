/*
 * Checks TakeBack, which copies chosen parameters from an earlier CConfig into the document and
 * checks the rules of the dialogs those parameters belong to. Each case sets up the earlier and
 * the read values, then picks differences by label from CompareParameters. TakeBack runs on a copy
 * of the read values. Either every chosen value goes back and both change flags are set, or one
 * error box names the broken rule and the document stays exactly as read.
 */
#include "entry/take_back.h"

#include "support/message_recorder.h"

#include <bit>
#include <functional>
#include <gtest/gtest.h>

using namespace q720;
using q720::test::MessageRecorder;

namespace {

// The refusal for limit pair 1 must match to the character, double spaces and line break included.
const QString kLimitPairBroken = "Invalid Input  < Limit 1 : Limit >: < Limit Low >  must be "
                                 "smaller than\n< Limit High >  !";

struct TakeBackCase {
    const char* name;
    std::function<void(CConfig& before, CConfig& read)> setUp;
    std::vector<std::string> chosen; // labels of the differences taken back
    QString box;                     // "caption: text" of the refusal; empty: taken
    // Runs only when the values are taken; by default it checks nothing more.
    std::function<void(const CConfig& document)> check = [](const CConfig&) {};
};

const TakeBackCase kCases[] = {
    {"OneValueBitForBit",
     [](CConfig& before, CConfig& read) {
         before.machineFactor = 0.1 + 0.2;
         read.machineFactor = 42.0;
         read.limitLow[1] = 450.0;
     },
     {"Machine Factor"},
     {},
     [](const CConfig& d) {
         // 0.1 + 0.2 has no short decimal form, so equal bits show the value was copied rather
         // than rounded through its displayed text.
         EXPECT_EQ(std::bit_cast<uint64_t>(d.machineFactor), std::bit_cast<uint64_t>(0.1 + 0.2));
         EXPECT_EQ(d.limitLow[1], 450.0) << "a value not chosen keeps what was read";
     }},
    {"LowEndBackAgainstTheHighEndRead",
     [](CConfig&, CConfig& read) {
         // The low end goes back to 200, which stays below the high end of 350 that was read, so
         // the take is allowed.
         read.limitLow[0] = 250.0;
         read.limitHigh[0] = 350.0;
     },
     {"Limit Low 1"},
     {},
     [](const CConfig& d) {
         EXPECT_EQ(d.limitLow[0], 200.0);
         EXPECT_EQ(d.limitHigh[0], 350.0);
     }},
    {"HighEndBackBelowTheLowEndRead",
     [](CConfig&, CConfig& read) {
         // Taking the high end back to 300 would put it below the low end of 320 that was read, so
         // the pair rule refuses.
         read.limitLow[0] = 320.0;
         read.limitHigh[0] = 400.0;
     },
     {"Limit High 1"},
     kLimitPairBroken},
    {"BothEndsBack",
     [](CConfig&, CConfig& read) {
         read.limitLow[0] = 320.0;
         read.limitHigh[0] = 400.0;
     },
     {"Limit Low 1", "Limit High 1"},
     {},
     [](const CConfig& d) {
         EXPECT_EQ(d.limitLow[0], 200.0);
         EXPECT_EQ(d.limitHigh[0], 300.0);
     }},
    // A file may hold what no dialog lets people type.
    {"ValueOutOfItsRange",
     [](CConfig& before, CConfig& read) {
         // 0 lies below the smallest machine factor the message names, 1.0000E-07.
         before.machineFactor = 0;
         read.machineFactor = 2;
     },
     {"Machine Factor"},
     "Invalid Input  < Machine Factor >: The input value must be within the range\n"
     "1.0000E-07 ... 9.9999E+07 !"},
    // One broken rule keeps every value as read, those of other dialogs too.
    {"RefusalTakesNothing",
     [](CConfig&, CConfig& read) {
         read.machineFactor = 2;
         read.limitLow[0] = 320.0;
         read.limitHigh[0] = 400.0;
     },
     {"Machine Factor", "Limit High 1"},
     kLimitPairBroken},
    // The dialog checks all its values on OK, those read as well.
    {"ReadValueOfTheSameDialogBreaksARule",
     [](CConfig&, CConfig& read) {
         // The high end read, 150, is already below the default low end of 200. Choosing only
         // Limit Low 2 still checks pair 1, so the take is refused.
         read.limitHigh[0] = 150.0;
         read.limitLow[1] = 450.0;
     },
     {"Limit Low 2"},
     kLimitPairBroken},
    {"FieldNoDialogEdits",
     [](CConfig& before, CConfig& read) {
         // 1e300 goes back unchecked, as no dialog rule covers this field.
         before.sensorSupply = 1e300;
         read.sensorSupply = 12.0;
     },
     {"Sensor Supply"},
     {},
     [](const CConfig& d) { EXPECT_EQ(d.sensorSupply, 1e300); }},
};

class TakingBack : public ::testing::TestWithParam<TakeBackCase> {};

} // namespace

TEST_P(TakingBack, TakesAllOrReportsTheFirstBrokenRule) {
    const TakeBackCase& c = GetParam();
    CConfig before;
    CConfig read;
    c.setUp(before, read);
    // Clears the flags so the test can see TakeBack set them and see a refusal leave them at 0.
    read.unsavedChanges = read.unwrittenChanges = 0;
    std::vector<ParameterDifference> chosen;
    for (const ParameterDifference& d : CompareParameters(before, read))
        if (std::find(c.chosen.begin(), c.chosen.end(), d.label.toStdString()) != c.chosen.end())
            chosen.push_back(d);
    // Every chosen label must match a difference; otherwise a misspelt label would silently shrink
    // the choice.
    ASSERT_EQ(chosen.size(), c.chosen.size());

    CConfig document = read;
    MessageRecorder messages;
    // Primes the recorder with the Ok answer for the single box a refusal shows.
    if (!c.box.isEmpty())
        messages.Expect(BoxAnswer::Ok);
    const bool taken = TakeBack(before, document, chosen, messages);
    if (!c.box.isEmpty()) {
        EXPECT_FALSE(taken);
        EXPECT_EQ(messages.Lines(), std::vector<QString>{c.box});
        EXPECT_EQ(messages.Boxes()[0].icon, BoxIcon::Error);
        // The whole document must equal what was read, not only the chosen fields.
        EXPECT_TRUE(SameParameters(document, read));
        EXPECT_EQ(document.unsavedChanges, 0u);
        return;
    }
    EXPECT_TRUE(taken);
    EXPECT_TRUE(messages.Boxes().empty());
    EXPECT_EQ(document.unsavedChanges, 1u);
    EXPECT_EQ(document.unwrittenChanges, 1u);
    // Exactly the chosen ones went back.
    const std::vector<ParameterDifference> left = CompareParameters(before, document);
    // Choosing n of m differences must leave m − n, so no other field moved. With three
    // differences and one chosen, two are left.
    EXPECT_EQ(left.size(), CompareParameters(before, read).size() - chosen.size());
    c.check(document);
}

INSTANTIATE_TEST_SUITE_P(, TakingBack, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });
