/*
 * Runs the command-line tool as a child process through Ctl and StartCtl, and checks each
 * command's exit code, its exact standard output and error texts, and the files it leaves behind.
 * Each test works in its own TempDir. Configuration files are made with `new`, changed with `set`,
 * or written straight from StoreConfig of a CConfig, so that values the tool would refuse can
 * still be loaded. Instrument commands talk to the simulator chosen by --simulate, whose options
 * set the model, firmware, serial number, measured values and injected faults. Settings and the
 * commissioning history come from a home folder passed as Ctl's second argument. Exit 0 means
 * done, 1 refused or failed and 2 wrong usage, except that diff uses 1 for "differs" and 2 for any
 * trouble.
 */
#include "cli/ctl_process.h"
#include "model/config_fields.h"
#include "model/config_file.h"
#include "support/pdf_text.h"
#include "support/temp_dir.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <map>
#include <sys/stat.h>

using namespace q720;
using q720::test::PdfText;
using q720::test::TempDir;

using q720::test::Ctl;
using q720::test::CtlResult;
using q720::test::StartCtl;

TEST(CliFileCommands, NewShowSet) {
    TempDir dir;
    const QString a = dir.Path("a.qxc"), b = dir.Path("b.qxc");
    // `new` must write, byte for byte, what StoreConfig makes of a default CConfig; later tests
    // build expected files this way without running the tool.
    ASSERT_EQ(Ctl({"new", a}).exitCode, 0);
    EXPECT_EQ(dir.ReadAll("a.qxc"), StoreConfig(CConfig{}));

    // Limit 1 moves above its stored high end; both ends given, the pair holds.
    CtlResult set =
        Ctl({"set", a, "machineFactor=1.2345E4", "limitLow[1]=450.5", "relay4B=8", "delayTime=0150",
             "configName=AB-1", "limitHigh[0]=400", "limitLow[0]=350", "-o", b});
    // Standard error is streamed on failure, so a refused value names its reason in the test log.
    ASSERT_EQ(set.exitCode, 0) << set.err.toStdString();
    EXPECT_EQ(dir.ReadAll("a.qxc"), StoreConfig(CConfig{})) << "-o leaves the input alone";

    CtlResult show = Ctl({"show", b});
    ASSERT_EQ(show.exitCode, 0);
    // The exponent form 1.2345E4 is accepted and shown as "12345.", 450.5 is shown with two
    // decimals as "450.50", and relay code 8 is shown with "(Off)" after it.
    EXPECT_TRUE(show.out.contains(QRegularExpression("Machine Factor +12345.\n")));
    EXPECT_TRUE(show.out.contains(QRegularExpression("Limit Low 2 +450.50\n")));
    EXPECT_TRUE(show.out.contains(QRegularExpression("Relay 4 Control B +8  \\(Off\\)\n")));
    EXPECT_TRUE(show.out.contains(QRegularExpression("Format version +1.15\n")));

    // JSON prints whole values without a fraction (12345, and 150 for the typed "0150") and arrays
    // with all four elements; limitHigh[1] keeps its stored 500 because only the low end of limit
    // 2 was set, and 450.5 stays below it.
    CtlResult json = Ctl({"show", "--json", b});
    ASSERT_EQ(json.exitCode, 0);
    for (const char* field : {"\"machineFactor\": 12345,", "\"limitLow\": [350, 450.5, 0, 0],",
                              "\"limitHigh\": [400, 500, 0, 0],", "\"configName\": \"AB-1\",",
                              "\"delayTime\": 150,", "\"formatVersion\": \"1.15\""})
        EXPECT_TRUE(json.out.contains(field)) << field;
}

// Reals in JSON use a short text that reads back to the same double: 0.1 stays 0.1 rather than a
// long decimal expansion, and 1e-300 keeps its exponent.
TEST(CliFileCommands, JsonRealsReadBackExactly) {
    TempDir dir;
    const QString a = dir.Path("a.qxc");
    ASSERT_EQ(Ctl({"new", a}).exitCode, 0);
    ASSERT_EQ(Ctl({"set", a, "machineFactor=0.1", "sensorSupply=1e-300"}).exitCode, 0);
    CtlResult json = Ctl({"show", a, "--json"});
    EXPECT_TRUE(json.out.contains("\"machineFactor\": 0.1,"));
    EXPECT_TRUE(json.out.contains("\"sensorSupply\": 1e-300,"));
}

// The file's bytes are compared after every case, so a set that stored its earlier assignments
// before refusing a later one would fail here.
TEST(CliFileCommands, RefusalsWriteNothing) {
    TempDir dir;
    const QString a = dir.Path("a.qxc");
    ASSERT_EQ(Ctl({"new", a}).exitCode, 0);
    const QByteArray before = dir.ReadAll("a.qxc");
    struct Case {
        QStringList args;
        int exitCode;
        QString message;
    };
    // Typed values get the dialog's error box, the whole of standard error.
    const QString invalid = "Invalid Input  < ";
    // Letters, "nan", a minus sign in a digits-only field and a newline in a name all draw this
    // same character message.
    const QString badCharacter = "An unacceptable character has been entered !\n";
    // Exit 1 is a refused value and exit 2 is wrong usage (argument count, unknown option or
    // command). Worked orderings: with machineFactor=1E-8 and delayTime=12345, the five digits of
    // Delay Time break a keystroke rule, and that wins over Machine Factor's range failure; with
    // passNumber=x and machineFactor=y, both break keystroke rules and Machine Factor is reported
    // although it was given second. limitLow[1]=600 passes the stored high end of 500, so the pair
    // message comes instead of a range message.
    const Case cases[] = {
        {{"set", a, "fixTime=11"}, 1, "fixTime takes a code ('show' lists them) from 0 to 10"},
        {{"set", a, "fixTime=-1"}, 1, "fixTime takes a code"},
        {{"set", a, "relayA=9"}, 1, "relayA takes a code ('show' lists them) from 0 to 8, not '9'"},
        {{"set", a, "protectionBits2=256"},
         1,
         "protectionBits2 takes a whole number from 0 to 255"},
        {{"set", a, "sensorSupply=nan"}, 1, "sensorSupply takes a number"},
        {{"set", a, "machineFactor=1E-8"},
         1,
         invalid + "Machine Factor >: The input value must be within the range\n"
                   "1.0000E-07 ... 9.9999E+07 !\n"},
        {{"set", a, "limitLow[1]=600"},
         1,
         invalid + "Limit 2 : Limit >: < Limit Low >  must be smaller than\n< Limit High >  !\n"},
        {{"set", a, "limitHigh[0]=200"},
         1,
         invalid + "Limit 1 : Limit >: < Limit Low >  must be smaller than\n< Limit High >  !\n"},
        {{"set", a, "limitLow[0]=0.05", "limitHigh[0]=0.01"},
         1,
         invalid + "Limit 1 : Limit High >: The input value must be within the range\n"
                   "0.10000 ... 5.0000E+05 !\n"},
        {{"set", a, "machineFactor=abc"}, 1, invalid + "Machine Factor >: " + badCharacter},
        {{"set", a, "machineFactor=nan"}, 1, invalid + "Machine Factor >: " + badCharacter},
        // Keystroke rules come before range rules, and go in the field table's order.
        {{"set", a, "machineFactor=1E-8", "delayTime=12345"},
         1,
         invalid + "Delay Time >: Maximum 4 digits are allowed !\n"},
        {{"set", a, "passNumber=x", "machineFactor=y"},
         1,
         invalid + "Machine Factor >: " + badCharacter},
        {{"set", a, "delayTime=-3"}, 1, invalid + "Delay Time >: " + badCharacter},
        {{"set", a, "passNumber=0"},
         1,
         invalid + "Pass Number >: The input value must be within the range\n1 ... 9999 !\n"},
        {{"set", a, "noSuchField=1"}, 1, "unknown field 'noSuchField'"},
        {{"set", a, "limitLow[4]=1"}, 1, "elements 0 to 3"},
        {{"set", a, "limitLow=1"}, 1, "four elements"},
        {{"set", a, "configName=TOOLONGNAME"},
         1,
         invalid + "Configuration Name >: Too many characters entered!\n"},
        {{"set", a, "configName=AB\n"}, 1, invalid + "Configuration Name >: " + badCharacter},
        {{"set", a, "relayA=1", "relayB=x"}, 1, "relayB takes a code"},
        {{"set", a}, 2, "wrong number of arguments"},
        {{"set", a, "relayA=1", "--bogus"}, 2, "Unknown option"},
        {{"check", a, "b"}, 2, "wrong number of arguments"},
        {{"frobnicate"}, 2, "unknown command"},
    };
    // Every case starts from the same untouched default file, because no case may change it.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.args.join(' ').toStdString());
        CtlResult r = Ctl(k.args);
        EXPECT_EQ(r.exitCode, k.exitCode);
        // Error-box messages must be the whole of standard error, so any extra line fails them;
        // the tool's own messages are matched by their key phrase only.
        if (k.message.startsWith(invalid))
            EXPECT_EQ(r.err, k.message);
        else
            EXPECT_TRUE(r.err.contains(k.message)) << r.err.toStdString();
        EXPECT_EQ(dir.ReadAll("a.qxc"), before);
    }
}

// Each of three load failures has one exact message with exit 1, the same for show, set and check.
TEST(CliFileCommands, DamagedFilesGiveTheProgramsMessage) {
    TempDir dir;
    // A short text that is not a stored configuration is refused on its identity.
    dir.Write("bad.qxc", "\x06QX1720 configuration");
    // The first 100 bytes of a valid file pass the identity check and then fail as an unexpected
    // format.
    QByteArray truncated = StoreConfig(CConfig{}).left(100);
    dir.Write("short.qxc", truncated);
    struct Case {
        QString file;
        const char* line;
    };
    for (const Case& k :
         {Case{dir.Path("bad.qxc"), "File open: This file is not a Q720 configuration file !\n"},
          Case{dir.Path("short.qxc"), "Tachometer Q720: Unexpected file format.\n"},
          Case{dir.Path("missing.qxc"), "Tachometer Q720: Failed to open document.\n"}}) {
        for (const char* command : {"show", "set", "check"}) {
            QStringList args{command, k.file};
            // set gets one assignment so that its argument count is right and it reaches the load;
            // without it, the usage error with exit 2 would come first.
            if (QLatin1String(command) == QLatin1String("set"))
                args << "fixTime=1";
            CtlResult r = Ctl(args);
            EXPECT_EQ(r.exitCode, 1);
            EXPECT_EQ(r.err, k.line);
        }
    }
    // The refused set left the truncated file as it was.
    EXPECT_EQ(dir.ReadAll("short.qxc"), truncated);
}

// A FIFO, a folder and a character device each get the ordinary open failure with exit 1, not a
// hang or a read error.
TEST(CliFileCommands, RefusesWhatIsNoRegularFileAtOnce) {
    // A FIFO without a writer once kept `show` waiting for ever; Ctl bounds the wait.
    TempDir dir;
    // mkfifo returns 0 on success; 0600 gives the owner read and write.
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.Path("fifo.qxc")).constData(), 0600), 0);
    ASSERT_TRUE(QDir().mkpath(dir.Path("folder.qxc")));
    for (const QString& file :
         {dir.Path("fifo.qxc"), dir.Path("folder.qxc"), QString("/dev/null")}) {
        SCOPED_TRACE(file.toStdString());
        CtlResult r = Ctl({"show", file});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.err, "Tachometer Q720: Failed to open document.\n");
    }
}

// check reports one error box per broken dialog, concatenated in the dialogs' order, and exits 1;
// a default file passes with empty standard error.
TEST(CliFileCommands, CheckRunsEveryDialogsRules) {
    TempDir dir;
    CConfig broken;
    // 0 lies below Machine Factor's minimum of 1.0000E-07, and a pass number of 0 below its
    // minimum of 1.
    broken.machineFactor = 0;
    broken.passNumber = 0;
    // Equal ends fail because the rule needs the minimum strictly smaller than the maximum.
    broken.sensorCurrentMin = broken.sensorCurrentMax;
    broken.limitLow[3] = 9; // limit 4 is carried unchecked
    // Limit 1 is checked whole before limit 2: its pair breaks first.
    broken.limitLow[0] = broken.limitHigh[0];
    // A high end of 0 breaks limit 2's pair, yet the expected output holds a single Limit message,
    // for limit 1.
    broken.limitHigh[1] = 0;
    dir.Write("good.qxc", StoreConfig(CConfig{}));
    dir.Write("broken.qxc", StoreConfig(broken));

    CtlResult good = Ctl({"check", dir.Path("good.qxc")});
    EXPECT_EQ(good.exitCode, 0);
    EXPECT_EQ(good.err, "");
    CtlResult bad = Ctl({"check", dir.Path("broken.qxc")});
    EXPECT_EQ(bad.exitCode, 1);
    // Messages follow the checking order: Machine Factor, Sensor Current Monitoring, the limits,
    // then Pass Number.
    EXPECT_EQ(bad.err, "Invalid Input  < Machine Factor >: The input value must be within the "
                       "range\n1.0000E-07 ... 9.9999E+07 !\n"
                       "Invalid Input  < Sensor Current Monitoring >: < Sensor Current Minimum >  "
                       "must be smaller than\n< Sensor Current Maximum >  !\n"
                       "Invalid Input  < Limit 1 : Limit >: < Limit Low >  must be smaller "
                       "than\n< Limit High >  !\n"
                       "Invalid Input  < Pass Number >: The input value must be within the "
                       "range\n1 ... 9999 !\n");
}

// `--help` after any command exits 0 with a usage that names the command; the bare `--help` lists
// the commands with a two-space indent, and no arguments at all is usage error 2.
TEST(CliUsage, HelpOnEveryCommand) {
    for (const char* command : {"new", "show", "set", "check", "read", "write", "info", "measure",
                                "serial", "calibrate"}) {
        CtlResult r = Ctl({command, "--help"});
        EXPECT_EQ(r.exitCode, 0) << command;
        EXPECT_TRUE(r.out.contains(QString("q720ctl %1").arg(command))) << r.out.toStdString();
    }
    CtlResult overview = Ctl({"--help"});
    EXPECT_EQ(overview.exitCode, 0);
    EXPECT_TRUE(overview.out.contains("\n  info ") && overview.out.contains("\n  measure "));
    EXPECT_EQ(Ctl({}).exitCode, 2);
}

TEST(CliInstrumentCommands, ReadAndWriteTheSimulatedInstrument) {
    TempDir dir;
    const QString base = dir.Path("base.qxc"), out = dir.Path("out.qxc");
    ASSERT_EQ(Ctl({"new", base}).exitCode, 0);

    // The default simulated instrument holds the default parameters, so a read compared with a
    // fresh base reports "the same" on both streams and writes a file byte-identical to the base.
    CtlResult same = Ctl({"read", "--simulate=no-pace", "--base", base, "-o", out});
    ASSERT_EQ(same.exitCode, 0) << same.err.toStdString();
    EXPECT_TRUE(same.out.contains("holds the same parameters as"));
    EXPECT_TRUE(same.err.contains("The parameters read from Q7x1 are identical"));
    EXPECT_EQ(dir.ReadAll("out.qxc"), dir.ReadAll("base.qxc"));

    // After the base changes, read reports a difference, but the output holds the instrument's
    // machine factor of 1, not the base's 2.5: the base is only compared, never merged.
    ASSERT_EQ(Ctl({"set", base, "machineFactor=2.5", "outputRange=1"}).exitCode, 0);
    CtlResult differs = Ctl(
        {"read", "--simulate=no-pace", "--base", base, "-o", out, "--trace", dir.Path("trace")});
    ASSERT_EQ(differs.exitCode, 0);
    EXPECT_TRUE(differs.out.contains("differ from"));
    EXPECT_TRUE(Ctl({"show", "--json", out}).out.contains("\"machineFactor\": 1,"));
    // --trace writes a read log into the named folder; its first line is the first request sent.
    EXPECT_TRUE(
        dir.ReadAll("trace/Q720_ReadLog.txt").startsWith("PC->QX: 0000  04 01 30 30 02 3C"));

    // A successful write prints nothing on standard error.
    CtlResult written = Ctl({"write", "--simulate=no-pace", base});
    EXPECT_EQ(written.exitCode, 0) << written.err.toStdString();
    EXPECT_TRUE(written.err.isEmpty()) << written.err.toStdString();

    // An acknowledgement 350 ms late misses the windows of a direct line (the request's 137 ms on
    // the wire, then 2 x 70 ms), not those of the extra answer time: the request goes out once.
    CtlResult late = Ctl({"write", "--simulate=no-pace,fault=delay:B:1:350", "--answer-delay",
                          "300", "--trace", dir.Path("late"), base});
    EXPECT_EQ(late.exitCode, 0) << late.err.toStdString();
    EXPECT_TRUE(late.err.isEmpty()) << late.err.toStdString();
    // The write request's line appears once in the log, so the extra answer time kept it from
    // being sent again.
    EXPECT_EQ(dir.ReadAll("late/Q720_WriteLog.txt").count("PC->QX: 0000  04 01 30 30 02 42"), 1);

    // Without the option the line gets the answer delay stored beside the interface; the
    // option overrides it.
    QDir().mkpath(dir.Path("home/Morvex"));
    QFile conf(dir.Path("home/Morvex/Tachometer Q720.conf"));
    ASSERT_TRUE(conf.open(QIODevice::WriteOnly));
    conf.write("[Settings]\nAnswerDelay=300\n");
    conf.close();
    // With the stored 300 ms the late acknowledgement is waited for and the request goes out once;
    // "--answer-delay 0" overrides the stored value, the acknowledgement is missed and the request
    // goes out twice.
    for (const auto& [option, sends] :
         {std::pair{QStringList{}, 1}, std::pair{QStringList{"--answer-delay", "0"}, 2}}) {
        const QString trace = dir.Path(QStringLiteral("stored%1").arg(sends));
        // The home folder is the second argument, the one holding the settings file written above.
        CtlResult r =
            Ctl(QStringList{"write", "--simulate=no-pace,fault=delay:B:1:350", "--trace", trace} +
                    option + QStringList{base},
                dir.Path("home"));
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        QFile log(trace + "/Q720_WriteLog.txt");
        ASSERT_TRUE(log.open(QIODevice::ReadOnly));
        EXPECT_EQ(log.readAll().count("PC->QX: 0000  04 01 30 30 02 42"), sends) << sends;
    }

    struct Refusal {
        const char* options;
        int exitCode;
        const char* message;
    };
    // Model 720U is refused for its Voltage Output and 720X outright, both with exit 1; old
    // firmware only warns and still exits 0; an instrument that never answers times out with exit
    // 1.
    for (const Refusal& k :
         {Refusal{"--simulate=no-pace,model=720U", 1,
                  "The Q7x2 has a Voltage Output instead of a Current Output !"},
          Refusal{"--simulate=no-pace,model=720X", 1,
                  "The parameters can't be written with the Q720 PC-Software into the 720X."},
          Refusal{"--simulate=no-pace,firmware=1.23", 0,
                  "Tachometer Q720: Q720 Firmware (v1.23) is not latest release."},
          Refusal{"--simulate=no-pace,fault=no-answer:B:always", 1,
                  "No answer from Q720 received !\n-> Timeout"}}) {
        CtlResult r = Ctl({"write", k.options, base});
        EXPECT_EQ(r.exitCode, k.exitCode) << k.options;
        EXPECT_TRUE(r.err.contains(k.message)) << k.options << ": " << r.err.toStdString();
    }
}

TEST(CliUsage, InstrumentCommandUsage) {
    TempDir dir;
    const QString f = dir.Path("a.qxc");
    ASSERT_EQ(Ctl({"new", f}).exitCode, 0);
    // Neither port nor simulator, both at once, or a missing output file are usage errors with
    // exit 2.
    EXPECT_EQ(Ctl({"read", "-o", f}).exitCode, 2) << "neither port nor simulator";
    EXPECT_EQ(Ctl({"read", "--simulate", "--port", "/dev/null", "-o", f}).exitCode, 2);
    EXPECT_EQ(Ctl({"read", "--simulate"}).exitCode, 2) << "no output file";
    EXPECT_EQ(Ctl({"write", "--simulate"}).exitCode, 2) << "no input file";
    // A port that does not exist gives exit 1 and two lines: the error box, then the device's own
    // reason; no output file is made.
    CtlResult missing = Ctl({"read", "--port", dir.Path("no-such-tty"), "-o", dir.Path("x.qxc")});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.err, "Error Message  < Interface >: The serial Interface " +
                               dir.Path("no-such-tty") + " is not available !\n" +
                               dir.Path("no-such-tty") + ": the device does not exist\n");
    EXPECT_FALSE(QFile::exists(dir.Path("x.qxc")));
    // Each value is refused before anything is sent: -1 is below 0, "ten" is no number, 5001 is
    // above 5000 and 2.5 is not whole.
    for (const char* delay : {"-1", "ten", "5001", "2.5"}) {
        CtlResult bad =
            Ctl({"read", "--simulate", "--answer-delay", delay, "-o", dir.Path("x.qxc")});
        EXPECT_EQ(bad.exitCode, 2) << delay;
        EXPECT_EQ(bad.err, "q720ctl: --answer-delay: The extra answer time must be a whole number "
                           "of milliseconds from 0 to 5000.\n-> Nothing has been sent\n")
            << delay;
        EXPECT_FALSE(QFile::exists(dir.Path("x.qxc")));
    }
    // An unknown simulator option is caught later than usage checks, so it exits 1, not 2, and
    // names --simulate.
    CtlResult badOption = Ctl({"read", "--simulate=bogus=1", "-o", dir.Path("x.qxc")});
    EXPECT_EQ(badOption.exitCode, 1);
    EXPECT_TRUE(badOption.err.contains("--simulate"));
}

namespace {

// The measured fields in the order of the CSV columns after the time column; 18 keys, so a CSV row
// has 19 cells.
const char* const kMeasureKeys[] = {"actualValue",   "analogOutputValue",
                                    "relay1",        "relay2",
                                    "relay3",        "relay4",
                                    "globalAlarm",   "systemAlarm",
                                    "sensorCurrent", "sensorVoltage",
                                    "limit1",        "limit2",
                                    "limit3",        "limit4",
                                    "window",        "binaryInputB1",
                                    "binaryInputB2", "switchAB"};

// SkipEmptyParts drops the empty piece after a trailing newline, so three printed rows give three
// entries.
QStringList Lines(const QString& text) {
    return text.split('\n', Qt::SkipEmptyParts);
}

// A parse failure is recorded as a non-fatal test failure showing the line; the null document then
// yields an empty object, so the caller's key checks fail as well.
QJsonObject JsonLine(const QString& line) {
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(line.toUtf8(), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << line.toStdString();
    return doc.object();
}

// The CSV header, then one row a cycle with its time and every field's text.
void ExpectCsv(const QByteArray& csv, int rows) {
    // Splitting on '\n' leaves an empty last piece when the file ends with a newline.
    const QList<QByteArray> lines = csv.split('\n');
    // For 3 rows: the header, 3 rows and the empty piece after the final newline make 5 pieces.
    ASSERT_EQ(lines.size(), rows + 2) << csv.toStdString(); // each line ends in '\n'
    EXPECT_TRUE(lines.last().isEmpty());
    QByteArray header = "time";
    for (const char* key : kMeasureKeys)
        header += QByteArray(",") + key;
    EXPECT_EQ(lines[0], header);
    // The time is ISO 8601 with milliseconds and a signed hours:minutes offset.
    const QRegularExpression stamp(
        "^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3}[+-]\\d\\d:\\d\\d$");
    for (int i = 1; i <= rows; ++i) {
        const QList<QByteArray> cells = lines[i].split(',');
        // 19 cells: the time plus one for each of the 18 keys.
        ASSERT_EQ(cells.size(), 19) << lines[i].toStdString();
        EXPECT_TRUE(stamp.match(QString::fromLatin1(cells[0])).hasMatch())
            << cells[0].toStdString();
    }
}

} // namespace

TEST(CliInfo, PrintsTheAboutDialogsTexts) {
    // Plain output is five "label: value" lines; model 720U is shown as type Q7x2, and the
    // firmware and serial options come back as the software version and serial number.
    CtlResult plain = Ctl({"info", "--simulate=no-pace,model=720U,firmware=1.23,serial=4711"});
    ASSERT_EQ(plain.exitCode, 0) << plain.err.toStdString();
    EXPECT_EQ(plain.out, "Type: Q7x2\nSoftware Version: 1.23\nSerial Number: 4711\n"
                         "Calibration Date: 15.03.2006\nName: \n");

    TempDir dir;
    // With no options, the simulator's defaults appear: type Q7x1, software version 1.24 and
    // serial 12345678.
    CtlResult json =
        Ctl({"info", "--json", "--simulate=no-pace,date=010203", "--trace", dir.Path("t")});
    ASSERT_EQ(json.exitCode, 0) << json.err.toStdString();
    const QJsonObject object = JsonLine(json.out);
    // Exactly five members, no more: the five labels of the plain output.
    EXPECT_EQ(object.keys().size(), 5);
    EXPECT_EQ(object["type"].toString(), "Q7x1");
    EXPECT_EQ(object["softwareVersion"].toString(), "1.24");
    EXPECT_EQ(object["serialNumber"].toString(), "12345678");
    EXPECT_EQ(object["calibrationDate"].toString(), "01.02.2003");
    EXPECT_EQ(object["name"].toString(), "");
    // --trace also writes an info log.
    EXPECT_FALSE(dir.ReadAll("t/Q720_InfoLog.txt").isEmpty());

    // The configuration name is the last command: everything before it read, nothing printed.
    CtlResult failed = Ctl({"info", "--json", "--simulate=no-pace,fault=device-error:K"});
    // Exit 1, nothing on standard output, and the error box as the only text on standard error.
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_EQ(failed.out, "");
    EXPECT_EQ(failed.err, "Error Message  < Communication >: Q720 has sent Error 01 .\n");
}

TEST(CliMeasure, PrintsTheViewsTextsEveryCycle) {
    struct Case {
        const char* status;
        const char* actual;
        const char* output;
        const char* globalAlarm;
    };
    // Global Alarm (status byte 1, bit 0, active low) hides both values.
    for (const Case& c :
         {Case{"FFFFFFFF", "1500.0", "12.50", "Inactive"}, Case{"FEFFFFFF", "0", "0", "Active"}}) {
        SCOPED_TRACE(c.status);
        // --count 3 with a zero interval gives exactly three JSON lines.
        CtlResult r = Ctl({"measure", "--count", "3", "--interval", "0", "--json",
                           QString("--simulate=no-pace,actual=1500,output=12.5,relays=05,status=%1")
                               .arg(c.status)});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_EQ(r.err, "");
        const QStringList lines = Lines(r.out);
        ASSERT_EQ(lines.size(), 3);
        for (const QString& line : lines) {
            const QJsonObject row = JsonLine(line);
            // Every field is a string: the text the view shows, not a number.
            for (const char* key : kMeasureKeys)
                EXPECT_TRUE(row[key].isString()) << key;
            EXPECT_EQ(row["actualValue"].toString(), c.actual);
            EXPECT_EQ(row["analogOutputValue"].toString(), c.output);
            EXPECT_EQ(row["globalAlarm"].toString(), c.globalAlarm);
            // relays=05 sets bits 0 and 2, and the rows show relays 1 and 3 Active and relay 2
            // Inactive.
            EXPECT_EQ(row["relay1"].toString(), "Active");
            EXPECT_EQ(row["relay2"].toString(), "Inactive");
            EXPECT_EQ(row["relay3"].toString(), "Active");
        }
    }

    // Plain text: the shown fields only.
    CtlResult plain = Ctl({"measure", "-n", "1", "--interval", "0",
                           "--simulate=no-pace,actual=250,output=1,relays=00"});
    ASSERT_EQ(plain.exitCode, 0);
    // The pattern is anchored at both ends, so the whole output is one line; 250 is shown as
    // 250.00.
    EXPECT_TRUE(plain.out.contains(QRegularExpression(
        "^\\d\\d:\\d\\d:\\d\\d\\.\\d{3}  Actual Value=250\\.00  Analog Output Value=1\\.00  "
        "Relay 1=Inactive  Global Alarm=Inactive .*  Switch A/B=Inactive\n$")))
        << plain.out.toStdString();
    // Relay 2 is not among the plain-text fields.
    EXPECT_FALSE(plain.out.contains("Relay 2"));
}

TEST(CliMeasure, WritesACsvFileRowByRow) {
    TempDir dir;
    const QString csv = dir.Path("m.csv");
    // The old content is longer than what the run writes; if the file were not truncated, its tail
    // would remain and the row count would fail.
    dir.Write("m.csv", "older and longer content than the run writes, to be replaced\n");
    CtlResult r = Ctl({"measure", "--count", "3", "--interval", "0", "--csv", csv,
                       "--simulate=no-pace,actual=1500,output=12.5"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(Lines(r.out).size(), 3);
    ExpectCsv(dir.ReadAll("m.csv"), 3);
    // A row holds 1500.0 and 12.50, followed by the relay states of the default simulator.
    EXPECT_TRUE(dir.ReadAll("m.csv").contains(",1500.0,12.50,Active,Active,Inactive,Inactive,"));

    // The second cycle's measure values fail: the first row stays, then the engine's message.
    CtlResult failed = Ctl({"measure", "--count", "3", "--interval", "0", "--csv", csv,
                            "--simulate=no-pace,fault=device-error:?:1:1:1"});
    // Only the first cycle's row reaches standard output and the CSV, and the run exits 1 with the
    // error box.
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_EQ(Lines(failed.out).size(), 1) << failed.out.toStdString();
    EXPECT_EQ(failed.err, "Error Message  < Communication >: Q720 has sent Error 01 .\n");
    ExpectCsv(dir.ReadAll("m.csv"), 1);
}

TEST(CliMeasure, StopSignalEndsTheRunCleanly) {
    TempDir dir;
    QProcess p;
    StartCtl(p, {"measure", "--interval", "0", "--json", "--csv", dir.Path("m.csv"),
                 "--simulate=no-pace"});
    // Waiting for the first output makes sure at least one row exists before the stop.
    ASSERT_TRUE(p.waitForReadyRead(20000));
    // On Unix, terminate() sends SIGTERM; the run must end by itself with exit 0, not be killed.
    p.terminate();
    ASSERT_TRUE(p.waitForFinished(20000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QStringList lines = Lines(QString::fromUtf8(p.readAllStandardOutput()));
    ASSERT_GE(lines.size(), 1);
    for (const QString& line : lines)
        EXPECT_EQ(JsonLine(line).size(), 19);
    // The CSV holds as many rows as standard output, so every printed row was also written.
    ExpectCsv(dir.ReadAll("m.csv"), int(lines.size()));
}

TEST(CliUsage, MeasureRefusesBeforeSendingAnything) {
    TempDir dir;
    // A count of 0 or "two", a negative, fractional or oversized interval, an empty --csv and a
    // stray argument are each usage error 2 with nothing printed.
    for (const QStringList& args : {QStringList{"--count", "0"},
                                    {"--count", "two"},
                                    {"--interval", "-1"},
                                    {"--interval", "2.5"},
                                    {"--interval", "99999999999"},
                                    {"--csv="},
                                    {"extra"}}) {
        CtlResult r = Ctl(QStringList{"measure", "--simulate=no-pace"} + args);
        EXPECT_EQ(r.exitCode, 2) << args.join(' ').toStdString();
        EXPECT_EQ(r.out, "");
    }
    // --count belongs to measure only; info refuses it.
    EXPECT_EQ(Ctl({"info", "--simulate=no-pace", "--count", "1"}).exitCode, 2);

    // A link is not followed (its target keeps its content), a device is no file; the
    // instrument would not answer, so any request shows.
    dir.Write("target.csv", "keep");
    // On Unix, QFile::link makes a symbolic link.
    ASSERT_TRUE(QFile::link(dir.Path("target.csv"), dir.Path("link.csv")));
    struct Case {
        QString csv;
        QString reason; // empty: the system's words
    };
    for (const Case& c :
         {Case{dir.Path("link.csv"),
               dir.Path("link.csv") + " is a symbolic link, which is not followed."},
          Case{"/dev/null", "/dev/null is not a regular file."},
          Case{dir.Path("no/such/folder.csv"), ""}}) {
        CtlResult r = Ctl({"measure", "--count", "1", "--csv", c.csv,
                           "--simulate=no-pace,fault=no-answer:all:always"});
        EXPECT_EQ(r.exitCode, 1) << c.csv.toStdString();
        EXPECT_EQ(r.out, "");
        const QString prefix = QString("q720ctl measure: cannot write %1: ").arg(c.csv);
        // An empty reason means the system's text, which varies, so only the prefix and the single
        // line are checked.
        if (c.reason.isEmpty())
            EXPECT_TRUE(r.err.startsWith(prefix) && r.err.count('\n') == 1) << r.err.toStdString();
        else
            EXPECT_EQ(r.err, prefix + c.reason + "\n");
    }
    // The link was refused, so its target still holds "keep".
    EXPECT_EQ(dir.ReadAll("target.csv"), "keep");
}

TEST(CliReport, MakesThePrintedReportAsASearchablePdf) {
    TempDir dir;
    const QString file = dir.Path("pump.qxc");
    const QString pdf = dir.Path("pump.pdf");
    ASSERT_EQ(Ctl({"new", file}).exitCode, 0);
    ASSERT_EQ(Ctl({"set", file, "configName=PUMP-7", "machineFactor=2.5", "sensorType=0"}).exitCode,
              0);
    // -o names the PDF to write.
    const CtlResult r = Ctl({"report", file, "-o", pdf});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QString text = PdfText(pdf);
    // Header, the five blocks in order, footer; the double blanks of the titles are the
    // reader's business.
    EXPECT_TRUE(text.contains("Page 1 of 1"));
    const QStringList inOrder{"Tachometer Q720", "PUMP-7",
                              "Instrument Type", "System",
                              "Machine Factor",  "2.5000",
                              "Sensor",          "Passive",
                              "Analog Output",   "Limits",
                              "Relay Control",   "Relay Assignment",
                              "File " + file,    "Last modification",
                              "Date of printing"};
    // Each string is searched from just after the previous one found, which checks their order as
    // well as their presence.
    qsizetype at = 0;
    for (const QString& expected : inOrder) {
        const qsizetype found = text.indexOf(expected, at);
        EXPECT_GE(found, 0) << expected.toStdString() << " after position " << at << " in\n"
                            << text.toStdString();
        // A missing string leaves the position as it was, so the strings after it are still
        // checked.
        if (found >= 0)
            at = found + expected.size();
    }
    // sensorType=0 is the passive sensor, shown as "Passive", and the report then leaves out the
    // sensor-current lines.
    EXPECT_FALSE(text.contains("Sensor Current Minimum"));
    EXPECT_FALSE(text.contains(QChar(0xFB01))) << "a ligature hides words from a search";
}

// The report speaks German when asked; without the option, as scripts read it, English, even
// on a German system whose desktop program speaks German.
TEST(CliReport, SpeaksGermanOnlyWhenAsked) {
    TempDir dir;
    const QString file = dir.Path("pump.qxc");
    ASSERT_EQ(Ctl({"new", file}).exitCode, 0);
    QDir().mkpath(dir.Path("home/Morvex"));
    dir.Write("home/Morvex/Tachometer Q720.conf", "[Settings]\nLanguage=de\n");
    const QString germanDesktop = dir.Path("home");
    // Sets a German locale for the tool's environment, and restores the saved LANG and LC_ALL when
    // the test ends.
    struct Locale {
        QByteArray lang = qgetenv("LANG");
        QByteArray all = qgetenv("LC_ALL");
        Locale() {
            qputenv("LANG", "de_DE.UTF-8");
            qunsetenv("LC_ALL");
        }
        ~Locale() {
            qputenv("LANG", lang);
            // LC_ALL is restored only if it held a non-empty value; otherwise it stays unset.
            if (!all.isEmpty())
                qputenv("LC_ALL", all);
        }
    } germanLocale;
    // show stays English despite the German locale and desktop settings.
    EXPECT_TRUE(Ctl({"show", file}, germanDesktop).out.contains("Machine Factor"));
    const QStringList english{"Page 1 of 1", "Machine Factor", "Limit Low", "Last modification",
                              "Date of printing"};
    const QStringList german{"Seite 1 von 1", "Maschinenfaktor", "Grenzwert unten",
                             "Letzte Änderung", "Druckdatum"};
    const struct {
        QStringList option;
        const QStringList& shown;
        const QStringList& notShown;
    } cases[] = {
        {{}, english, german},
        {{"--language", "en"}, english, german},
        {{"--language", "de"}, german, english},
    };
    for (const auto& c : cases) {
        // The same PDF path is overwritten in each case.
        const QString pdf = dir.Path("pump.pdf");
        const CtlResult r = Ctl(QStringList{"report", file, "-o", pdf} + c.option, germanDesktop);
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_EQ(r.err, "");
        const QString text = PdfText(pdf);
        for (const QString& expected : c.shown)
            EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << " in\n"
                                                 << text.toStdString();
        for (const QString& other : c.notShown)
            EXPECT_FALSE(text.contains(other)) << other.toStdString();
    }
    // An unsupported language is a usage error with exit 2 naming the choices, and no file is
    // made.
    const CtlResult r = Ctl({"report", file, "-o", dir.Path("x.pdf"), "--language", "fr"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.err, "q720ctl report: unknown language 'fr' (en or de)\n");
    EXPECT_FALSE(QFile::exists(dir.Path("x.pdf")));
}

TEST(CliReport, RefusesWhatItCannotLoadOrWrite) {
    TempDir dir;
    dir.Write("bad.qxc", "\x06QX1720 configuration");
    const QString good = dir.Path("good.qxc");
    ASSERT_EQ(Ctl({"new", good}).exitCode, 0);
    dir.Write("old.pdf", "kept");

    // A failed load writes nothing, so the existing output keeps its "kept" content.
    CtlResult r = Ctl({"report", dir.Path("bad.qxc"), "-o", dir.Path("old.pdf")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "File open: This file is not a Q720 configuration file !\n");
    EXPECT_EQ(dir.ReadAll("old.pdf"), "kept");

    // A missing output folder is exit 1 with the tool's write message.
    r = Ctl({"report", good, "-o", dir.Path("no/such/folder/out.pdf")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.startsWith("q720ctl report: cannot write ")) << r.err.toStdString();

    // -o is required, and an unknown page size such as B9 is also usage error 2.
    EXPECT_EQ(Ctl({"report", good}).exitCode, 2);
    EXPECT_EQ(Ctl({"report", good, "-o", dir.Path("x.pdf"), "--page-size", "B9"}).exitCode, 2);
    EXPECT_FALSE(QFile::exists(dir.Path("x.pdf")));
}

TEST(CliDiff, TwoFilesExitAsDiffDoes) {
    TempDir dir;
    const QString a = dir.Path("a.qxc");
    const QString b = dir.Path("b.qxc");
    ASSERT_EQ(Ctl({"new", a}).exitCode, 0);
    ASSERT_EQ(Ctl({"new", b}).exitCode, 0);

    // Identical files give exit 0 and no output at all, as diff does.
    const CtlResult same = Ctl({"diff", a, b});
    EXPECT_EQ(same.exitCode, 0);
    EXPECT_EQ(same.out, "");

    ASSERT_EQ(Ctl({"set", b, "machineFactor=2.5", "limitLow[1]=450", "relayA=3"}).exitCode, 0);
    const CtlResult differ = Ctl({"diff", a, b});
    EXPECT_EQ(differ.exitCode, 1);
    // Lines come in field-table order as "label: first -> second"; relay code 3 shows as "Limit 2"
    // against the default's "Limit 1".
    EXPECT_EQ(differ.out, "Machine Factor: 1.0000 -> 2.5000\n"
                          "Limit Low 2: 400.00 -> 450.00\n"
                          "Relay Control A: Limit 1 -> Limit 2\n");

    // With the files swapped, "a" is b's 450.00 and "b" is a's 400.00; limitLow carries element 1,
    // the second limit.
    const CtlResult json = Ctl({"diff", b, a, "--json"});
    EXPECT_EQ(json.exitCode, 1);
    const QJsonObject o = QJsonDocument::fromJson(json.out.toUtf8()).object();
    EXPECT_FALSE(o["identical"].toBool());
    const QJsonArray list = o["differences"].toArray();
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(list[1].toObject()["field"].toString(), "limitLow");
    EXPECT_EQ(list[1].toObject()["element"].toInt(), 1);
    EXPECT_EQ(list[1].toObject()["a"].toString(), "450.00");
    EXPECT_EQ(list[1].toObject()["b"].toString(), "400.00");

    // Wrong usage and trouble are 2, never taken for "differs".
    dir.Write("bad.qxc", "\x06QX1720 configuration");
    // One file, --simulate with two files, a missing or damaged file, or three files all exit 2
    // with nothing on standard output.
    for (const QStringList& args :
         {QStringList{"diff", a}, QStringList{"diff", a, b, "--simulate"},
          QStringList{"diff", a, dir.Path("missing.qxc")},
          QStringList{"diff", dir.Path("bad.qxc"), a}, QStringList{"diff", a, b, "c"}}) {
        const CtlResult r = Ctl(args);
        EXPECT_EQ(r.exitCode, 2) << args.join(' ').toStdString();
        EXPECT_EQ(r.out, "") << args.join(' ').toStdString();
    }
}

namespace {

// The line of `show --json` that holds a field: its value in the exact form.
QString JsonLine(const QString& listing, const QString& field) {
    // Top-level members of `show --json` are laid out as two spaces, the quoted name, a colon and
    // a space.
    const QString key = QStringLiteral("  \"%1\": ").arg(field);
    for (const QString& line : listing.split('\n'))
        if (line.startsWith(key))
            return line;
    // An empty result means the field was not found, which the caller checks first so that two
    // empty lines cannot pass as equal.
    return {};
}

} // namespace

// Each difference's "aSet", given to set on B, gives B the value A holds, every bit: a text, a
// code, an element of four, a real typed as its dialog takes it and one no dialog edits. Their
// shown texts would not: "123.46" and "0.30".
TEST(CliDiff, SetFormsCarryTheValuesOfAIntoB) {
    TempDir dir;
    const QString a = dir.Path("a.qxc");
    const QString b = dir.Path("b.qxc");
    ASSERT_EQ(Ctl({"new", a}).exitCode, 0);
    ASSERT_EQ(Ctl({"set", a, "configName=LINE-3", "relayA=3", "machineFactor=1.2345e-5",
                   "limitLow[1]=123.456", "sensorSupply=0.30000000000000004"})
                  .exitCode,
              0);
    const QStringList changed = {"configName", "machineFactor", "sensorSupply", "limitLow",
                                 "relayA"};
    // In the "File" case, b is a fresh default file and diff compares a with b; in the
    // "Instrument" case, b holds what the simulator returned and diff compares a with the
    // simulator. Either way, b starts with default values.
    const std::pair<const char*, std::pair<QStringList, QStringList>> sources[] = {
        {"File", {{"new", b}, {"diff", a, b, "--json"}}},
        {"Instrument",
         {{"read", "--simulate=no-pace", "-o", b}, {"diff", a, "--simulate=no-pace", "--json"}}},
    };
    for (const auto& [name, commands] : sources) {
        SCOPED_TRACE(name);
        ASSERT_EQ(Ctl(commands.first).exitCode, 0);
        const CtlResult diff = Ctl(commands.second);
        ASSERT_EQ(diff.exitCode, 1) << diff.err.toStdString();
        const QJsonArray list = QJsonDocument::fromJson(diff.out.toUtf8())["differences"].toArray();
        QStringList set = {"set", b};
        QStringList fields;
        for (const QJsonValue& value : list) {
            const QJsonObject d = value.toObject();
            const QString field = d["field"].toString();
            // Every field the diff names must be known to the field table.
            const ConfigField* f = FindConfigField(field.toStdString());
            ASSERT_NE(f, nullptr);
            ASSERT_TRUE(d["aSet"].isString()) << field.toStdString();
            ASSERT_TRUE(d["bSet"].isString()) << field.toStdString();
            // Array fields need their element index, as in limitLow[1]; scalars take none.
            const QString element =
                f->IsArray() ? QStringLiteral("[%1]").arg(d["element"].toInt()) : QString();
            set << field + element + "=" + d["aSet"].toString();
            fields << field;
        }
        // Differences come in field-table order, not in the order set was given.
        EXPECT_EQ(fields, changed);
        const CtlResult setting = Ctl(set);
        ASSERT_EQ(setting.exitCode, 0) << setting.err.toStdString();
        const QString showA = Ctl({"show", a, "--json"}).out;
        const QString showB = Ctl({"show", b, "--json"}).out;
        // Whole JSON lines are compared, so the values must agree in their exact form, not only in
        // their shown texts.
        for (const QString& field : changed) {
            EXPECT_FALSE(JsonLine(showA, field).isEmpty());
            EXPECT_EQ(JsonLine(showB, field), JsonLine(showA, field));
        }
    }
}

// A real that its dialog lets people type comes in a form its keystroke rule lets through, so
// set takes it: exact where such a form reads back exactly, else as the dialog shows it.
TEST(CliDiff, SetFormsOfRealsKeepToTheKeystrokeRules) {
    TempDir dir;
    CConfig odd;
    odd.machineFactor = 1.234567;       // six digits where five may be typed
    odd.minDisplayedActual = 1200000.0; // "1200000" has seven
    odd.outputFull = 1234.5;
    dir.Write("odd.qxc", StoreConfig(odd));
    dir.Write("std.qxc", StoreConfig(CConfig{}));
    const CtlResult diff = Ctl({"diff", dir.Path("odd.qxc"), dir.Path("std.qxc"), "--json"});
    ASSERT_EQ(diff.exitCode, 1);
    QStringList set = {"set", dir.Path("std.qxc")};
    std::map<QString, QString> forms;
    for (const QJsonValue& value :
         QJsonDocument::fromJson(diff.out.toUtf8())["differences"].toArray()) {
        const QJsonObject d = value.toObject();
        forms[d["field"].toString()] = d["aSet"].toString();
        set << d["field"].toString() + "=" + d["aSet"].toString();
    }
    // 1.234567 becomes "1.2346", rounded to five digits; 1200000 becomes "1.2e+06" because its
    // seven digits cannot be typed; 1234.5 fits and stays exact.
    EXPECT_EQ(forms, (std::map<QString, QString>{{"machineFactor", "1.2346"},
                                                 {"minDisplayedActual", "1.2e+06"},
                                                 {"outputFull", "1234.5"}}));
    // set accepts every one of these forms.
    const CtlResult setting = Ctl(set);
    EXPECT_EQ(setting.exitCode, 0) << setting.err.toStdString();
}

TEST(CliDiff, FileAgainstTheInstrument) {
    TempDir dir;
    const QString file = dir.Path("plant.qxc");
    ASSERT_EQ(Ctl({"new", file}).exitCode, 0);
    // A fresh file matches the default simulated instrument, so the diff exits 0.
    EXPECT_EQ(Ctl({"diff", file, "--simulate=no-pace"}).exitCode, 0);

    ASSERT_EQ(Ctl({"set", file, "machineFactor=12.5"}).exitCode, 0);
    const QByteArray before = dir.ReadAll("plant.qxc");
    const CtlResult differ = Ctl({"diff", file, "--simulate=no-pace"});
    EXPECT_EQ(differ.exitCode, 1);
    // The file's value is on the left and the instrument's on the right: 12.5 shows as "12.500"
    // and 1 as "1.0000".
    EXPECT_EQ(differ.out, "Machine Factor: 12.500 -> 1.0000\n");
    EXPECT_EQ(dir.ReadAll("plant.qxc"), before) << "a diff saves nothing";

    // When the instrument fails, the result is exit 2 and no output, so it cannot be taken for
    // "differs".
    const CtlResult failed = Ctl({"diff", file, "--simulate=no-pace,fault=no-answer:all:always"});
    EXPECT_EQ(failed.exitCode, 2);
    EXPECT_EQ(failed.out, "");
    EXPECT_FALSE(failed.err.isEmpty());
}

namespace {

// Expects exit 0; if the output is not a JSON array, the result is empty.
QJsonArray HistoryJson(const QString& home, const QStringList& extra = {}) {
    CtlResult r = Ctl(QStringList{"history", "--json"} + extra, home);
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    return QJsonDocument::fromJson(r.out.toUtf8()).array();
}

} // namespace

// A bare file name as the history names one file in the user's data folder, whatever folder
// q720ctl is started from, and leaves nothing in that folder.
TEST(CliHistory, ARelativeDatabaseSettingLivesInTheDataFolder) {
    TempDir dir;
    // SettingsWithHistory returns the home folder whose settings name this database.
    const QString home = test::SettingsWithHistory(dir, "team.sqlite");
    QDir().mkpath(dir.Path("data"));
    // Runs the tool from the given working folder, with the separate data folder as StartCtl's
    // fourth argument, and returns its standard output.
    const auto runIn = [&](const QString& folder, const QStringList& args) {
        QDir().mkpath(folder);
        QProcess p;
        p.setWorkingDirectory(folder);
        StartCtl(p, args, home, dir.Path("data"));
        EXPECT_TRUE(p.waitForFinished(20000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        return QString::fromLocal8Bit(p.readAllStandardOutput());
    };
    const QString plant = dir.Path("plant.qxc");
    ASSERT_EQ(Ctl({"new", plant}).exitCode, 0);
    runIn(dir.Path("first"), {"write", "--simulate=no-pace", plant});
    const QJsonArray records =
        QJsonDocument::fromJson(runIn(dir.Path("second"), {"history", "--json"}).toUtf8()).array();
    EXPECT_EQ(records.size(), 1);
    // Neither working folder may gain a file, so the bare name did not resolve against the working
    // folder.
    for (const char* folder : {"first", "second"})
        EXPECT_TRUE(QDir(dir.Path(folder)).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot))
            << folder;
    // The database was made in the data folder's program subfolder.
    EXPECT_TRUE(QFileInfo(dir.Path("data/Morvex/Tachometer Q720/team.sqlite")).isFile());
}

TEST(CliHistory, ReadAndWriteAreRecordedAndAnEarlierSetCanBeWrittenBack) {
    TempDir dir;
    const QString home = test::SettingsWithHistory(dir, dir.Path("team/history.sqlite"));
    const QString plant = dir.Path("plant.qxc"), out = dir.Path("out.qxc");
    ASSERT_EQ(Ctl({"new", plant}).exitCode, 0);
    ASSERT_EQ(Ctl({"set", plant, "machineFactor=12.5", "configName=LINE-3"}).exitCode, 0);

    CtlResult written = Ctl({"write", "--simulate=no-pace,serial=4711", plant}, home);
    ASSERT_EQ(written.exitCode, 0) << written.err.toStdString();
    EXPECT_TRUE(written.err.isEmpty()) << written.err.toStdString();
    CtlResult read = Ctl({"read", "--simulate=no-pace,serial=815", "-o", out}, home);
    ASSERT_EQ(read.exitCode, 0) << read.err.toStdString();

    // Records are listed newest first.
    const QJsonArray all = HistoryJson(home);
    ASSERT_EQ(all.size(), 2);
    const QJsonObject newest = all[0].toObject(), oldest = all[1].toObject();
    EXPECT_EQ(newest["operation"].toString(), "read");
    EXPECT_EQ(newest["serialNumber"].toInt(), 815);
    EXPECT_EQ(newest["file"].toString(), out);
    EXPECT_EQ(oldest["operation"].toString(), "write");
    EXPECT_EQ(oldest["serialNumber"].toInt(), 4711);
    EXPECT_EQ(oldest["model"].toString(), "Q7x1");
    EXPECT_EQ(oldest["firmware"].toDouble(), 1.24);
    EXPECT_EQ(oldest["program"].toString(), "q720ctl");
    EXPECT_EQ(oldest["file"].toString(), plant);
    // Ids increase with each record, and the time is ISO with milliseconds.
    EXPECT_GT(newest["id"].toInt(), oldest["id"].toInt());
    EXPECT_TRUE(QDateTime::fromString(newest["time"].toString(), Qt::ISODateWithMs).isValid());

    // --serial keeps only matching records; an unknown serial gives an empty array.
    EXPECT_EQ(HistoryJson(home, {"--serial", "4711"}), QJsonArray{oldest});
    EXPECT_TRUE(HistoryJson(home, {"--serial", "1"}).isEmpty());
    CtlResult listing = Ctl({"history", "--serial", "4711"}, home);
    // The plain listing is a heading line plus one line per record.
    EXPECT_EQ(listing.out.count('\n'), 2) << "a heading and one record";
    EXPECT_TRUE(listing.out.contains(
        QRegularExpression("Write Parameters +Q7x1 +4711 +1.24 +q720ctl +" + plant + "\n")));

    // The set written then is there whole, as a file that loads again.
    const QString id = QString::number(oldest["id"].toInt());
    // The stored set comes back byte-identical to the file that was written.
    ASSERT_EQ(Ctl({"history", "show", id, "-o", dir.Path("back.qxc")}, home).exitCode, 0);
    EXPECT_EQ(dir.ReadAll("back.qxc"), dir.ReadAll("plant.qxc"));
    CtlResult shown = Ctl({"history", "show", id}, home);
    EXPECT_TRUE(shown.out.contains(QRegularExpression("Machine Factor +12\\.50*\n")));
    EXPECT_TRUE(shown.out.contains(QRegularExpression("Serial number +4711\n")));
    EXPECT_TRUE(
        Ctl({"history", "show", id, "--json"}, home).out.contains("\"configName\": \"LINE-3\","));
    // --database with an explicit path reads the same history that the settings name.
    EXPECT_EQ(Ctl({"history", "--database", dir.Path("team/history.sqlite"), "--json"}).out,
              Ctl({"history", "--json"}, home).out);

    // An operation that did not complete adds nothing.
    EXPECT_EQ(Ctl({"write", "--simulate=no-pace,fault=no-answer::always", plant}, home).exitCode,
              1);
    // Still two records after the failed write.
    EXPECT_EQ(HistoryJson(home).size(), 2);
}

TEST(CliHistory, TwoProgramsRecordAtOnce) {
    TempDir dir;
    const QString home = test::SettingsWithHistory(dir, dir.Path("history.sqlite"));
    QProcess first, second;
    // Both processes are started before either is awaited, so their recording overlaps.
    StartCtl(first, {"read", "--simulate=no-pace,serial=1", "-o", dir.Path("1.qxc")}, home);
    StartCtl(second, {"read", "--simulate=no-pace,serial=2", "-o", dir.Path("2.qxc")}, home);
    for (QProcess* p : {&first, &second}) {
        ASSERT_TRUE(p->waitForFinished(20000));
        EXPECT_EQ(p->exitCode(), 0);
        // Neither process may report trouble with the history.
        EXPECT_FALSE(p->readAllStandardError().contains("history"));
    }
    EXPECT_EQ(HistoryJson(home).size(), 2);
}

TEST(CliHistory, AHistoryInTroubleCostsOneLineNeverTheOperation) {
    TempDir dir;
    dir.Write("plain-file", "not a folder");
    // The 16 bytes are the SQLite header text with its terminating zero, followed by 3000 bytes of
    // junk.
    dir.Write("damaged.sqlite", QByteArray("SQLite format 3", 16) + QByteArray(3000, 'x'));
    struct Case {
        QString database;
        QString line; // the start of the one line on standard error
        int recorded; // records in the history afterwards
    };
    // A folder path through a plain file cannot be opened, and nothing is recorded; the damaged
    // file is reported, and afterwards the history holds this one read.
    for (const Case& k :
         {Case{dir.Path("plain-file/history.sqlite"),
               "q720ctl: The operation was done, but it could not be added to the commissioning "
               "history. -> The history database " +
                   dir.Path("plain-file/history.sqlite") + " cannot be opened: ",
               0},
          Case{dir.Path("damaged.sqlite"),
               "q720ctl: The history database " + dir.Path("damaged.sqlite") + " was damaged (",
               1}}) {
        SCOPED_TRACE(k.database.toStdString());
        const QString home = test::SettingsWithHistory(dir, k.database);
        CtlResult r = Ctl({"read", "--simulate=no-pace", "-o", dir.Path("out.qxc")}, home);
        // The read itself succeeds, with exit 0 and the default parameters written.
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(dir.ReadAll("out.qxc"), StoreConfig(CConfig{}));
        const QStringList lines = r.err.split('\n', Qt::SkipEmptyParts);
        // Exactly one line on standard error mentions the history.
        const QStringList history = lines.filter("history");
        ASSERT_EQ(history.size(), 1) << r.err.toStdString();
        EXPECT_TRUE(history[0].startsWith(k.line)) << history[0].toStdString();
        // With nothing recorded, the listing is not checked, because that database cannot be
        // opened.
        if (k.recorded) {
            EXPECT_EQ(HistoryJson(home).size(), k.recorded);
        }
    }
}

TEST(CliHistory, RefusalsAndWrongUsage) {
    TempDir dir;
    const QString home = test::SettingsWithHistory(dir, dir.Path("history.sqlite"));
    struct Case {
        QStringList args;
        int exitCode;
        QString message;
    };
    // A well-formed but unknown id is exit 1; a malformed id, a wrong argument count or a
    // non-numeric serial is exit 2.
    for (const Case& k : {
             Case{{"history", "show", "12"}, 1, "The commissioning history holds no record 12."},
             Case{{"history", "show", "x"}, 2, "ID is the number"},
             Case{{"history", "show"}, 2, "wrong number of arguments"},
             Case{{"history", "--serial", "abc"}, 2, "--serial takes a whole number"},
             Case{{"history", "extra"}, 2, "wrong number of arguments"},
         }) {
        SCOPED_TRACE(k.args.join(' ').toStdString());
        CtlResult r = Ctl(k.args, home);
        EXPECT_EQ(r.exitCode, k.exitCode);
        EXPECT_TRUE(r.err.contains(k.message)) << r.err.toStdString();
    }
    // Listing an absent history exits 0 and does not create the database file.
    EXPECT_EQ(Ctl({"history"}, home).exitCode, 0);
    EXPECT_FALSE(QFile::exists(dir.Path("history.sqlite"))) << "looking makes no history";
}

TEST(CliDiff, AComparisonWithTheInstrumentIsARecordedRead) {
    TempDir dir;
    const QString home = test::SettingsWithHistory(dir, dir.Path("history.sqlite"));
    const QString file = dir.Path("plant.qxc");
    ASSERT_EQ(Ctl({"new", file}).exitCode, 0);
    // Comparing with the instrument reads it, so it is recorded as a read with the instrument's
    // serial and the compared file.
    ASSERT_EQ(Ctl({"diff", file, "--simulate=no-pace,serial=815"}, home).exitCode, 0);
    EXPECT_EQ(Ctl({"diff", file, file}, home).exitCode, 0);
    const QJsonArray records = HistoryJson(home);
    // The comparison of two files adds no record.
    ASSERT_EQ(records.size(), 1) << "two files compared are no read";
    EXPECT_EQ(records[0].toObject()["operation"].toString(), "read");
    EXPECT_EQ(records[0].toObject()["serialNumber"].toInt(), 815);
    EXPECT_EQ(records[0].toObject()["file"].toString(), file);
}
