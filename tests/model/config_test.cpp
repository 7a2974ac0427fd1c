/*
 * Tests the parameter set CConfig and the device record CDeviceInfo. SetDefaults restores the
 * standard values and leaves the change flags alone, and SetIfChanged stores a value and raises
 * both flags only on a real difference. SameParameters must notice any field of the field table.
 * DistinctConfig must differ from the standard in every element, so round trips elsewhere cannot
 * miss one.
 */
#include "model/config.h"
#include "model/config_fields.h"
#include "model/device_info.h"
#include "support/distinct_config.h"

#include <functional>
#include <gtest/gtest.h>

using namespace q720;

TEST(ParameterSet, StandardValues) {
    CConfig c;
    // Values and flags are moved off the standard first, so SetDefaults is seen overwriting the
    // values while keeping the flags.
    c.machineFactor = 9;
    c.passNumber = 1;
    c.unwrittenChanges = c.unsavedChanges = 1;
    c.SetDefaults();
    EXPECT_EQ(c.configName, "");
    EXPECT_EQ(c.machineFactor, 1.0);
    EXPECT_EQ(c.alarmDefinition, 1);
    EXPECT_EQ(c.sensorType, 1);
    EXPECT_EQ(c.sensorSupply, 12.0);
    EXPECT_EQ(c.sensorCurrentMin, 1.5);
    EXPECT_EQ(c.sensorCurrentMax, 25.0);
    EXPECT_EQ(c.outputFull, 2000.0);
    EXPECT_EQ(c.limitLow, (std::array<double, 4>{200, 400, 0, 0}));
    EXPECT_EQ(c.limitHigh, (std::array<double, 4>{300, 500, 0, 0}));
    EXPECT_EQ(c.relayA, 2);
    EXPECT_EQ(c.relayB, 3);
    EXPECT_EQ(c.actuatorSelection, 1);
    // Every parameter protected, and the standard pass number.
    EXPECT_EQ(c.protectionBits1 | c.protectionBits2 | c.protectionBits3 | c.protectionBits4, 0);
    EXPECT_EQ(c.passNumber, 7316);
    // The change flags are not defaults.
    EXPECT_EQ(c.unwrittenChanges, 1u);
    EXPECT_EQ(c.unsavedChanges, 1u);
}

TEST(ParameterSet, SetIfChangedRaisesBothFlagsOnlyOnARealChange) {
    struct Case {
        const char* what;
        std::function<void(CConfig&)> write;
        bool changes;
    };
    const Case cases[] = {
        {"real within 1e-7", [](CConfig& c) { c.SetIfChanged(c.machineFactor, 1.0 + 0.9e-7); },
         false},
        {"real by 1e-7 or more", [](CConfig& c) { c.SetIfChanged(c.machineFactor, 1.0 + 1.1e-7); },
         true},
        {"same code", [](CConfig& c) { c.SetIfChanged(c.relayA, uint8_t{2}); }, false},
        {"other code", [](CConfig& c) { c.SetIfChanged(c.relayA, uint8_t{7}); }, true},
        {"same integer", [](CConfig& c) { c.SetIfChanged(c.passNumber, 7316); }, false},
        {"other integer", [](CConfig& c) { c.SetIfChanged(c.delayTime, -5); }, true},
        {"same text", [](CConfig& c) { c.SetIfChanged(c.configName, QByteArray()); }, false},
        {"text differing in case",
         [](CConfig& c) {
             c.configName = "abc";
             // Texts compare case-sensitively, so abc and ABC differ.
             c.SetIfChanged(c.configName, QByteArray("ABC"));
         },
         true},
        {"array element", [](CConfig& c) { c.SetIfChanged(c.limitLow[3], 12.5); }, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        CConfig c;
        k.write(c);
        EXPECT_EQ(c.unwrittenChanges, k.changes ? 1u : 0u);
        EXPECT_EQ(c.unsavedChanges, k.changes ? 1u : 0u);
    }
    CConfig c;
    // 1.0 + 0.5e-7 lies within the tolerance, so the old value stays as it was.
    c.SetIfChanged(c.machineFactor, 1.0 + 0.5e-7);
    EXPECT_EQ(c.machineFactor, 1.0) << "an equal value is not stored";
}

TEST(ParameterSet, SameParametersSeesEveryField) {
    // Changing any single field through the field table must make the sets differ.
    for (const ConfigField& f : ConfigFields()) {
        SCOPED_TRACE(f.name);
        CConfig a, b;
        std::visit(
            [&](auto member) {
                // The member is changed in b according to its type. A text becomes X, a number
                // goes up by one, and an array's element 3 goes up by one.
                auto& v = b.*member;
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, QByteArray>)
                    v = "X";
                else if constexpr (std::is_arithmetic_v<T>)
                    v = static_cast<T>(v + 1);
                else
                    v[3] = static_cast<typename T::value_type>(v[3] + 1);
            },
            f.member);
        EXPECT_FALSE(SameParameters(a, b));
    }
}

TEST(ParameterSet, TheDistinctTestSetChangesEveryElement) {
    // An element it left standard would pass a round trip that forgot it.
    const CConfig distinct = test::DistinctConfig();
    for (const ConfigField& f : ConfigFields())
        for (int i = 0; i < f.Count(); ++i) {
            CConfig one;
            std::visit(
                [&](auto member) {
                    auto& v = one.*member;
                    using T = std::decay_t<decltype(v)>;
                    if constexpr (std::is_same_v<T, std::array<double, 4>> ||
                                  std::is_same_v<T, std::array<uint8_t, 4>>)
                        v[size_t(i)] = (distinct.*member)[size_t(i)];
                    else
                        v = distinct.*member;
                },
                f.member);
            EXPECT_FALSE(SameParameters(one, CConfig{})) << f.name << "[" << i << "]";
        }
}

TEST(ModelCodes, ModelCodesMapToRows) {
    struct Case {
        const char* code;
        const char* model;
        const char* deviceName;
    };
    // Only the upper-case codes 720I and 720U map to a model row and device name. Any other code,
    // lower case or empty, is kept as the model and clears the stale device name.
    for (const Case& k : {Case{"720I", "Q7x1", "Q720"}, Case{"720U", "Q7x2", "Q720"},
                          Case{"720X", "720X", ""}, Case{"720i", "720i", ""}, Case{"", "", ""}}) {
        CDeviceInfo d;
        d.deviceName = "stale";
        d.SetModel(k.code);
        EXPECT_EQ(d.model, k.model) << k.code;
        EXPECT_EQ(d.deviceName, k.deviceName) << k.code;
    }
    CDeviceInfo fresh;
    // A fresh record's software version is -1.
    EXPECT_EQ(fresh.softwareVersion, -1.0);
}
