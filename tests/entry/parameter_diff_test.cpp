/*
 * Checks CompareParameters between a default CConfig and one changed by each case. A difference
 * carries a label plus the before and after texts as displayed. The list follows the parameter
 * table, not the order in which changes were made. The reverse comparison must give the same
 * number of fields with the values swapped.
 */
#include "entry/parameter_diff.h"

#include <functional>
#include <gtest/gtest.h>

using namespace q720;

namespace {

struct DiffCase {
    const char* name;
    std::function<void(CConfig&)> change;
    // label, before, after of each difference; empty: none
    std::vector<std::array<const char*, 3>> expected;
};

// The defaults these cases bear out are machine factor 1.0, limit pair 1 at 200 to 300, low limit
// 2 at 400 and pass number 7316. A real differs from 1.5e-7 on but not at 9e-8. When both texts
// read "1.0000", the exact value is added in brackets. A code with no table entry, such as fix
// time 16, shows as a bare number.
const DiffCase kCases[] = {
    {"Identical", [](CConfig&) {}, {}},
    {"RealBelowTolerance", [](CConfig& c) { c.machineFactor += 9e-8; }, {}},
    {"RealAtTolerance",
     [](CConfig& c) { c.machineFactor = 1.0 + 1.5e-7; },
     {{"Machine Factor", "1.0000 (1)", "1.0000 (1.00000015)"}}},
    {"RealShownDifferently",
     [](CConfig& c) { c.machineFactor = 12.5; },
     {{"Machine Factor", "1.0000", "12.500"}}},
    {"Text", [](CConfig& c) { c.configName = "PUMP-7"; }, {{"Configuration Name", "", "PUMP-7"}}},
    {"CodeWithText", [](CConfig& c) { c.relayA = 3; }, {{"Relay Control A", "Limit 1", "Limit 2"}}},
    {"CodeOutsideItsTable", [](CConfig& c) { c.fixTime = 16; }, {{"Fix Time", "2 ms", "16"}}},
    {"Integer", [](CConfig& c) { c.passNumber = 1234; }, {{"Pass Number", "7316", "1234"}}},
    {"ElementOfFour",
     [](CConfig& c) { c.limitLow[1] = 450.0; },
     {{"Limit Low 2", "400.00", "450.00"}}},
    {"LastElementOfFour",
     [](CConfig& c) { c.limitMode[3] = 1; },
     {{"Limit Mode 4", "Normal", "Inverse"}}},
    {"SeveralInTableOrder",
     [](CConfig& c) {
         c.limitHigh[0] = 310.0;
         c.machineFactor = 2.0;
         c.limitLow[0] = 210.0;
     },
     {{"Machine Factor", "1.0000", "2.0000"},
      {"Limit Low 1", "200.00", "210.00"},
      {"Limit High 1", "300.00", "310.00"}}},
    {"ChangeFlagsAreNoDifference",
     [](CConfig& c) {
         // The change flags are no parameter, so setting them lists nothing.
         c.unsavedChanges = 1;
         c.unwrittenChanges = 1;
     },
     {}},
};

class ParameterComparison : public ::testing::TestWithParam<DiffCase> {};

} // namespace

TEST_P(ParameterComparison, ListsWhatDiffersAsShown) {
    const DiffCase& c = GetParam();
    // The default-constructed config is the baseline every case changes from.
    const CConfig before;
    CConfig after;
    c.change(after);
    const std::vector<ParameterDifference> found = CompareParameters(before, after);
    // ASSERT ends the test before the loop could index past the shorter list.
    ASSERT_EQ(found.size(), c.expected.size());
    for (size_t i = 0; i < found.size(); ++i) {
        EXPECT_EQ(found[i].label, c.expected[i][0]);
        EXPECT_EQ(found[i].before, c.expected[i][1]);
        EXPECT_EQ(found[i].after, c.expected[i][2]);
    }
    // The other way round, the same fields with the values swapped.
    const std::vector<ParameterDifference> back = CompareParameters(after, before);
    // The reverse run checks only the count and that each after text equals the forward before
    // text.
    ASSERT_EQ(back.size(), found.size());
    for (size_t i = 0; i < found.size(); ++i)
        EXPECT_EQ(back[i].after, found[i].before);
}

INSTANTIATE_TEST_SUITE_P(, ParameterComparison, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });
