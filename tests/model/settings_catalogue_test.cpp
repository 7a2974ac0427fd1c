/*
 * Checks how settings are read from, written to and removed from a real INI-format QSettings file
 * in a temporary folder. The StoredSettings fixture owns the folder and a store on its
 * settings.ini, and each table case plants one hand-edited entry, or none, before reading it back
 * through ReadSetting. The writing tests go through WriteSetting, RemoveSetting, StoreValue or
 * RemoveValue, then sync and reopen the file so that the checks see what reached the disk. The
 * last test appends a comment line as a mark, which lasts only as long as the file is not
 * rewritten from the store's values.
 */
#include "model/settings_catalogue.h"
#include "support/temp_dir.h"

#include <QFile>
#include <QSettings>
#include <gtest/gtest.h>

using namespace q720;
using q720::test::TempDir;

namespace {

// What a hand-edited store holds under a key, as the settings file spells it; an invalid
// QVariant is a missing entry.
struct Stored {
    // The key as the file spells it, group and name, e.g. "Settings/CommPort".
    const char* key;
    // An invalid QVariant makes Plant write nothing, so the case tests a missing entry.
    QVariant value;
};

// Each TEST_F gets a fresh folder and store, so no case sees another test's file.
class StoredSettings : public ::testing::Test {
protected:
    // Clearing first leaves exactly one entry, or none, so a previous case's key cannot change
    // this case's read.
    void Plant(const Stored& stored) {
        store.clear();
        if (stored.value.isValid())
            store.setValue(QLatin1String(stored.key), stored.value);
    }

    // Declared before `store`, because members are built in declaration order and the store's
    // initializer needs dir.Path.
    TempDir dir;
    QSettings store{dir.Path("settings.ini"), QSettings::IniFormat};
};

// Cases show three outcomes: a missing or non-integer entry reads as the default ("COM3" gives 0,
// "2.5" gives 2500), an out-of-range number reads as the nearest bound (DisplayInterval 20 gives
// 250, 99999 gives 10000, and "2147483648000", beyond int, still gives 10000), and placement
// values may be negative (-32000 is kept).
TEST_F(StoredSettings, NumbersReadAsDefaultWhenUnreadableAndWithinTheirRange) {
    struct Case {
        // A reference is enough here because every entry names one of the settings:: constants,
        // which outlive the table.
        const IntegerSetting& setting;
        Stored stored;
        int read;
    };
    const Case cases[] = {
        {settings::kCommPort, {"Settings/CommPort", QVariant()}, 0},
        {settings::kCommPort, {"Settings/CommPort", "COM3"}, 0},
        {settings::kCommPort, {"Settings/CommPort", 7}, 7},
        {settings::kDisplayInterval, {"Settings/DisplayInterval", QVariant()}, 2500},
        {settings::kDisplayInterval, {"Settings/DisplayInterval", 20}, 250},
        {settings::kDisplayInterval, {"Settings/DisplayInterval", 99999}, 10000},
        {settings::kDisplayInterval, {"Settings/DisplayInterval", "2147483648000"}, 10000},
        {settings::kDisplayInterval, {"Settings/DisplayInterval", "2.5"}, 2500},
        {settings::kDisplayInterval, {"Settings/DisplayInterval", "500"}, 500},
        {settings::kAnswerDelay, {"Settings/AnswerDelay", QVariant()}, 0},
        {settings::kAnswerDelay, {"Settings/AnswerDelay", 99999}, 5000},
        {settings::kAnswerDelay, {"Settings/AnswerDelay", -5}, 0},
        {settings::kAnswerDelay, {"Settings/AnswerDelay", "slow"}, 0},
        {settings::kAnswerDelay, {"Settings/AnswerDelay", 300}, 300},
        {settings::kPlacementLeft, {"Main Window Placement/wp.left", QVariant()}, -1},
        {settings::kPlacementShowCmd, {"Main Window Placement/wp.showCmd", 3}, 3},
        {settings::kPlacementMaxY, {"Main Window Placement/wp.ptMaxPosition.y", -32000}, -32000},
    };
    // Each case re-plants on the same store, relying on Plant's clear.
    for (const Case& c : cases) {
        // Labels a failing case with key and value; a missing entry prints as an empty value.
        SCOPED_TRACE(std::string(c.stored.key) + " = " + c.stored.value.toString().toStdString());
        Plant(c.stored);
        EXPECT_EQ(ReadSetting(store, c.setting), c.read);
    }
}

// Codes keep trailing blanks, while Language, HistoryDatabase and port devices are trimmed; a port
// entry of blanks only falls back to its default, so "  " reads "/dev/ttyS2". RecentFile(0) maps
// to File1, so the index is off by one from the key.
TEST_F(StoredSettings, TextsReadAsStoredAndPathsTrimmedToTheirDefault) {
    struct Case {
        // Held by value, so the settings built by PortDevice and RecentFile calls in the table
        // live as long as their case.
        TextSetting setting;
        Stored stored;
        QString read;
    };
    const Case cases[] = {
        // A code is compared whole: a blank after it must survive the read.
        {settings::kServiceCalibration,
         {"Service/PW-Calibration", "5550284716004 "},
         "5550284716004 "},
        {settings::kServiceSerialNumber, {"Service/PW-SerialNumber", QVariant()}, ""},
        {settings::kServiceModuleAddress,
         {"Service/PW-ModuleAdress", "5550375605004"},
         "5550375605004"},
        {settings::kTraceDirectory, {"Settings/TraceDirectory", "/var/log/q720"}, "/var/log/q720"},
        {settings::kLastFolder, {"Settings/LastFolder", "/home/a/plant 3"}, "/home/a/plant 3"},
        {settings::kLanguage, {"Settings/Language", " de "}, "de"},
        {settings::kLanguage, {"Settings/Language", QVariant()}, ""},
        {settings::kHistoryDatabase, {"Settings/HistoryDatabase", QVariant()}, "history.sqlite"},
        {settings::kHistoryDatabase,
         {"Settings/HistoryDatabase", " line 3.sqlite "},
         "line 3.sqlite"},
        {settings::PortDevice(3, "/dev/ttyS2"), {"Ports/COM3", QVariant()}, "/dev/ttyS2"},
        {settings::PortDevice(3, "/dev/ttyS2"), {"Ports/COM3", " /dev/ttyUSB0 "}, "/dev/ttyUSB0"},
        {settings::PortDevice(3, "/dev/ttyS2"), {"Ports/COM3", "  "}, "/dev/ttyS2"},
        {settings::PortDevice(12, "COM12"), {"Ports/COM12", "/dev/ttyACM0"}, "/dev/ttyACM0"},
        {settings::RecentFile(0), {"Recent File List/File1", "/data/a.qxc"}, "/data/a.qxc"},
        {settings::RecentFile(3), {"Recent File List/File4", QVariant()}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stored.key) + " = " + c.stored.value.toString().toStdString());
        Plant(c.stored);
        EXPECT_EQ(ReadSetting(store, c.setting), c.read);
    }
}

// What the programs write lands under the store's own keys and reads back.
TEST_F(StoredSettings, WrittenEntriesKeepTheirKeys) {
    WriteSetting(store, settings::kCommPort, 4);
    WriteSetting(store, settings::kPlacementTop, -8);
    WriteSetting(store, settings::PortDevice(2), "/dev/ttyUSB1");
    WriteSetting(store, settings::RecentFile(1), "/data/b.qxc");
    WriteSetting(store, settings::RecentFile(2), "/data/c.qxc");
    // File3 was written just above, so the reopened file must hold File2 only, proving the removal
    // reached the disk.
    RemoveSetting(store, settings::RecentFile(2));
    // Without the sync the reopened store below could miss the writes.
    store.sync();

    // A second QSettings on the same path reads the file afresh, not this store's cache.
    const QSettings reopened(dir.Path("settings.ini"), QSettings::IniFormat);
    // Exactly four keys: the PortDevice(2) write lands under "Ports/COM2" and RecentFile(1) under
    // "File2".
    EXPECT_EQ(reopened.allKeys(), QStringList({"Main Window Placement/wp.top", "Ports/COM2",
                                               "Recent File List/File2", "Settings/CommPort"}));
    EXPECT_EQ(ReadSetting(reopened, settings::kCommPort), 4);
    EXPECT_EQ(ReadSetting(reopened, settings::kPlacementTop), -8);
    EXPECT_EQ(ReadSetting(reopened, settings::PortDevice(2)), "/dev/ttyUSB1");
    EXPECT_EQ(ReadSetting(reopened, settings::RecentFile(1)), "/data/b.qxc");
    // SettingName quotes the group and the key separately, as the expected string shows.
    EXPECT_EQ(SettingName(settings::kServiceCalibration), "\"Service\"/\"PW-Calibration\"");
}

} // namespace

// Writing what the store already holds leaves its file as it is: no new file is put in its place
// when the store is synced (a mark of our own in the file survives). A changed value is written.
TEST(StoredSettingsWriting, WhatTheStoreHoldsIsNotWrittenAgain) {
    TempDir dir;
    const QString path = dir.Path("settings.ini");
    // The values cover an int, a string with a blank, a byte array with control bytes, a bool and
    // a path, so each kind is checked for rewriting.
    const std::pair<const char*, QVariant> values[] = {
        {"Settings/CommPort", 3},
        {"Settings/LastFolder", QStringLiteral("/home/a b")},
        {"Main Window Placement/wp", QByteArray("\x01\x02 placement", 12)},
        {"Settings/Flag", true},
        {"Recent File List/File1", QStringLiteral("/x/y.qxc")},
    };
    {
        // The store is destroyed at the brace, which syncs its values to the file.
        QSettings store(path, QSettings::IniFormat);
        for (const auto& [key, value] : values)
            StoreValue(store, QLatin1String(key), value);
    }
    const auto marked = [&path] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) && file.readAll().contains("; untouched");
    };
    {
        // An INI comment line that a rewrite from the store's values would leave out, so its
        // presence shows the file was not rewritten.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::Append));
        file.write("; untouched\n");
    }
    {
        QSettings store(path, QSettings::IniFormat);
        for (const auto& [key, value] : values)
            StoreValue(store, QLatin1String(key), value);
        // Removing a key that is absent must not count as a change either.
        RemoveValue(store, QStringLiteral("Settings/Missing"));
        store.sync();
        EXPECT_EQ(store.status(), QSettings::NoError);
    }
    // Neither the unchanged values nor the absent removal rewrote the file.
    EXPECT_TRUE(marked());

    {
        // 3 becomes 4; the store's destructor syncs the change.
        QSettings store(path, QSettings::IniFormat);
        StoreValue(store, QStringLiteral("Settings/CommPort"), 4);
    }
    // The mark is gone, showing the changed value did rewrite the file.
    EXPECT_FALSE(marked());
    QSettings store(path, QSettings::IniFormat);
    EXPECT_EQ(store.value("Settings/CommPort").toInt(), 4);
    // The byte array with its control bytes comes back whole after the rewrite.
    EXPECT_EQ(store.value("Main Window Placement/wp").toByteArray(),
              QByteArray("\x01\x02 placement", 12));
}
