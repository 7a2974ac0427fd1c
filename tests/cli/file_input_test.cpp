// What q720ctl makes of damaged files, odd values and awkward names on its command line.

#include "cli/ctl_process.h"
#include "comm/port_link.h"
#include "model/config_file.h"
#include "support/temp_dir.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSettings>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace q720;
using q720::test::Ctl;
using q720::test::CtlResult;
using q720::test::TempDir;

namespace {

// The bytes of a standard file with another version text in place of "1.15".
QByteArray WithVersion(const QByteArray& version) {
    // Offset 24 holds the version as a length byte followed by its text, so 5 bytes cover "1.15"
    // with its length. For example, "abc" becomes the byte 3 followed by "abc": four bytes replace
    // five, and the file gets one byte shorter. The empty text leaves a single zero length byte.
    QByteArray file = StoreConfig(CConfig{});
    return file.replace(24, 5, char(version.size()) + version);
}

// Tab and every other character below 0x20 count as control characters; only newline is allowed.
bool HasControlBytes(const QString& text) {
    for (const QChar c : text)
        if (c.unicode() < 0x20 && c != QLatin1Char('\n'))
            return true;
    return false;
}

// Runs q720ctl in a UTF-8 locale with COMMAND and `folder`/NAME, NAME given as printf writes
// it, so that the argument can hold bytes no QString carries.
CtlResult CtlWithRawName(const QString& command, const QString& folder, const char* name) {
    const TempDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // A fixed UTF-8 locale makes the decoding of the planted bytes independent of the machine's
    // locale.
    env.insert("LC_ALL", "C.UTF-8");
    env.insert("XDG_CONFIG_HOME", home.Path("config"));
    env.insert("XDG_DATA_HOME", home.Path("data"));
    QProcess p;
    p.setProcessEnvironment(env);
    // The shell's printf turns the octal escapes in `name`, such as \377, into raw bytes, so
    // q720ctl receives bytes that no QString could hold. exec replaces the shell, so the exit code
    // is q720ctl's. $0 to $3 are program, command, folder and name.
    p.start("/bin/sh",
            {"-c", "exec \"$0\" \"$1\" \"$2/$(printf \"$3\")\"",
             QStringLiteral(Q720_BIN_DIR "/q720ctl"), command, folder, QString::fromLatin1(name)});
    EXPECT_TRUE(p.waitForFinished(20000));
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

} // namespace

TEST(CliFileInput, AVersionTextThatIsNoNumberIsADamagedFile) {
    TempDir dir;
    // None of the three texts is a number, and the empty one is a zero length byte.
    for (const QByteArray& version : {QByteArray("abc"), QByteArray(), QByteArray("nan")}) {
        SCOPED_TRACE(version.constData());
        dir.Write("v.qxc", WithVersion(version));
        for (const char* command : {"show", "check"}) {
            CtlResult r = Ctl({command, dir.Path("v.qxc")});
            EXPECT_EQ(r.exitCode, 1) << command;
            EXPECT_EQ(r.err, "Tachometer Q720: Unexpected file format.\n") << command;
            EXPECT_EQ(r.out, "") << command;
        }
    }
}

// Each code lies outside its table: fixTime 200 against 0 to 10, limit 2 status 5 against 0 to 1,
// and relay 4B 9 against 0 to 8.
TEST(CliFileInput, CodesOutsideTheirTableAreNamedAndNeverSent) {
    TempDir dir;
    CConfig c;
    c.fixTime = 200;
    c.limitStatus[1] = 5;
    c.relay4B = 9;
    c.limitMode[3] = 200; // limit 4 is carried unchecked
    dir.Write("codes.qxc", StoreConfig(c));
    const QString fixTime = "Invalid Input  < Fix Time >: The input value must be within the "
                            "range\n0 ... 10 !\n";
    const QString limitStatus = "Invalid Input  < Limit 2 : Limit Status >: The input value must "
                                "be within the range\n0 ... 1 !\n";
    const QString relay4B = "Invalid Input  < Relay 4 Control B >: The input value must be within "
                            "the range\n0 ... 8 !\n";

    CtlResult check = Ctl({"check", dir.Path("codes.qxc")});
    EXPECT_EQ(check.exitCode, 1);
    // All three are named in one run, in this order, not just the first.
    EXPECT_EQ(check.err, fixTime + limitStatus + relay4B);

    CtlResult write =
        Ctl({"write", "--simulate=no-pace", "--trace", dir.Path("trace"), dir.Path("codes.qxc")});
    EXPECT_EQ(write.exitCode, 1);
    EXPECT_EQ(write.err,
              fixTime + limitStatus + relay4B + "q720ctl write: nothing has been sent\n");
    EXPECT_EQ(write.out, "");
    EXPECT_FALSE(QFile::exists(dir.Path("trace/Q720_WriteLog.txt")));

    // The last code of each table passes.
    c.fixTime = 10;
    c.limitStatus[1] = 1;
    c.relay4B = 8;
    dir.Write("last.qxc", StoreConfig(c));
    EXPECT_EQ(Ctl({"check", dir.Path("last.qxc")}).exitCode, 0);
    EXPECT_EQ(Ctl({"write", "--simulate=no-pace", dir.Path("last.qxc")}).exitCode, 0);
}

TEST(CliFileInput, ListingsShowControlCharactersEscapedAndInFull) {
    TempDir dir;
    CConfig odd;
    static const char name[] = "AB\0CD\x1b]0;title\x07\nEF";
    // `sizeof name - 1` keeps the embedded zero byte and everything after it, and drops only the
    // terminator.
    odd.configName = QByteArray(name, sizeof name - 1);
    odd.machineFactor = 2;
    dir.Write("odd.qxc", StoreConfig(odd));
    dir.Write("std.qxc", StoreConfig(CConfig{}));
    // Each control byte appears as \xNN except newline, which appears as \n; printable characters
    // are kept.
    const QString escaped = "AB\\x00CD\\x1b]0;title\\x07\\nEF";

    CtlResult show = Ctl({"show", dir.Path("odd.qxc")});
    EXPECT_EQ(show.exitCode, 0);
    EXPECT_FALSE(HasControlBytes(show.out));
    EXPECT_TRUE(show.out.contains("Configuration Name                " + escaped + "\n"))
        << show.out.toStdString();
    // The listing still ends with the standard pass number, so the zero byte in the name did not
    // cut it short.
    EXPECT_TRUE(show.out.endsWith("\nPass Number                       7316\n"));

    CtlResult diff = Ctl({"diff", dir.Path("odd.qxc"), dir.Path("std.qxc")});
    EXPECT_EQ(diff.exitCode, 1);
    // diff exits 1 when the files differ.
    EXPECT_EQ(diff.out,
              "Configuration Name: " + escaped + " -> \nMachine Factor: 2.0000 -> 1.0000\n");

    // JSON escapes on its own; the whole name and every later field come through.
    for (const QStringList& args :
         {QStringList{"show", "--json", dir.Path("odd.qxc")},
          QStringList{"diff", "--json", dir.Path("odd.qxc"), dir.Path("std.qxc")}}) {
        CtlResult json = Ctl(args);
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(json.out.toUtf8(), &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError) << args.join(' ').toStdString();
        EXPECT_TRUE(json.out.contains("AB\\u0000CD\\u001b]0;title\\u0007\\u000aEF"));
        if (args[0] == "show") {
            // The parsed name equals the stored bytes read as Latin-1, zero byte and all.
            EXPECT_EQ(document["configName"].toString(), QString::fromLatin1(odd.configName));
            EXPECT_EQ(document["passNumber"].toInt(), 7316);
        }
    }

    // Messages carry file and instrument texts too: a version text, a model code.
    dir.Write("newer.qxc", WithVersion("9\x1b[2J"));
    CtlResult newer = Ctl({"check", dir.Path("newer.qxc")});
    EXPECT_EQ(newer.exitCode, 1);
    EXPECT_TRUE(newer.err.contains("(Version 9\\x1b[2J)")) << newer.err.toStdString();
    EXPECT_FALSE(HasControlBytes(newer.err));
    // The model text comes from the simulation option and is escaped in the info output.
    CtlResult info = Ctl({"info", "--simulate=no-pace,model=\x1b[2J"});
    EXPECT_EQ(info.exitCode, 0) << info.err.toStdString();
    EXPECT_TRUE(info.out.startsWith("Type: \\x1b[2J\n")) << info.out.toStdString();
}

TEST(CliFileInput, AnEmptyFileNameIsWrongUsage) {
    TempDir dir;
    const QString a = dir.Path("a.qxc");
    ASSERT_EQ(Ctl({"new", a}).exitCode, 0);
    const QByteArray before = dir.ReadAll("a.qxc");
    // What a script with an unset variable passes.
    const QStringList cases[] = {
        {"set", a, "machineFactor=2", "-o", ""},
        {"set", a, "machineFactor=2", "--output="},
        {"read", "--simulate=no-pace", "-o", ""},
        {"read", "--simulate=no-pace", "--base", "", "-o", dir.Path("out.qxc")},
        {"write", "--simulate=no-pace", "--trace", "", a},
        {"diff", "--simulate=no-pace", "--trace=", a},
        {"report", a, "-o", ""},
        {"history", "show", "1", "-o", ""},
    };
    for (const QStringList& args : cases) {
        SCOPED_TRACE(args.join(' ').toStdString());
        CtlResult r = Ctl(args);
        // Exit code 2 marks wrong usage. After each case the input file is unchanged and the
        // folder holds no other file, so no empty name was taken as a path.
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_FALSE(r.err.isEmpty());
        EXPECT_EQ(dir.ReadAll("a.qxc"), before);
        EXPECT_EQ(QDir(dir.Path(".")).entryList(QDir::Files), QStringList{"a.qxc"});
    }
}

TEST(CliFileInput, ANameTheEncodingCannotCarryIsRefusedNotReplaced) {
    TempDir dir;
    // What the bad byte would decode to: U+FFFD.
    dir.Write("y\xef\xbf\xbd.qxc", StoreConfig(CConfig{}));
    const QByteArray before = dir.ReadAll("y\xef\xbf\xbd.qxc");
    // \377 is no valid UTF-8. `new` would create a file, and `show` and `check` would open the
    // planted file whose name holds the replacement character; all three must be refused.
    for (const auto& [command, name] :
         {std::pair{"new", "x\\377.qxc"}, std::pair{"show", "y\\377.qxc"},
          std::pair{"check", "y\\377.qxc"}}) {
        SCOPED_TRACE(command);
        CtlResult r = CtlWithRawName(command, dir.Path(""), name);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_TRUE(r.err.contains("\\xff.qxc' is not valid text in the system's encoding"))
            << r.err.toStdString();
        EXPECT_EQ(r.out, "");
    }
    // Nothing was created and the planted file is untouched.
    EXPECT_EQ(QDir(dir.Path("")).entryList(QDir::Files), QStringList{"y\xef\xbf\xbd.qxc"});
    EXPECT_EQ(dir.ReadAll("y\xef\xbf\xbd.qxc"), before);

    // A name the encoding carries is used as given.
    CtlResult umlaut = CtlWithRawName("new", dir.Path(""), "\\303\\244.qxc");
    EXPECT_EQ(umlaut.exitCode, 0) << umlaut.err.toStdString();
    EXPECT_TRUE(QFile::exists(dir.Path("\xc3\xa4.qxc")));
}

// Planted files around an instrument command: a settings file that is a FIFO, a trace file that
// is one, a stored display interval of a day. Each command ends at once, says what it skipped,
// and does its work.
TEST(CliPlantedFiles, NothingHoldsACommandUp) {
    TempDir dir;
    const QString config = dir.Path("config");
    QDir().mkpath(config + "/Morvex");
    // Opening a FIFO for reading waits for a writer, so a command that read it as settings would
    // hang until the timeout.
    ASSERT_EQ(
        ::mkfifo(QFile::encodeName(config + "/Morvex/Tachometer Q720.conf").constData(), 0600), 0);
    // The folder holding the FIFO is given as the settings folder.
    CtlResult fifoSettings = Ctl({"info", "--simulate=no-pace"}, config);
    EXPECT_EQ(fifoSettings.exitCode, 0) << fifoSettings.err.toStdString();
    EXPECT_TRUE(fifoSettings.out.startsWith("Type: "));
    EXPECT_TRUE(fifoSettings.err.contains("is not a regular file or a link that may be followed"))
        << fifoSettings.err.toStdString();

    QDir().mkpath(dir.Path("trace"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.Path("trace/Q720_InfoLog.txt")).constData(), 0600), 0);
    CtlResult fifoTrace = Ctl({"info", "--simulate=no-pace", "--trace", dir.Path("trace")});
    EXPECT_EQ(fifoTrace.exitCode, 0) << fifoTrace.err.toStdString();
    EXPECT_TRUE(fifoTrace.out.startsWith("Type: "));
    // The trace FIFO is skipped with exactly one notice, and the command still succeeds.
    EXPECT_EQ(fifoTrace.err.count("cannot be written"), 1) << fifoTrace.err.toStdString();
}

// A damaged or hand-made display interval stays within the dialog's range: a day-long pause
// would make `measure` print one row and wait.
TEST(CliPlantedFiles, AStoredDisplayIntervalStaysInItsRange) {
    TempDir dir;
    QSettings store(dir.Path("settings.ini"), QSettings::IniFormat);
    // Stored value, then the interval expected back: a missing value and a non-number give 2500,
    // values above the range give 10000, values below it give 250, and 1000 is kept.
    const std::pair<QVariant, int32_t> cases[] = {
        {QVariant(), 2500}, {2147483647, 10000}, {QString("2147483648000"), 10000},
        {0, 250},           {-5, 250},           {QString("abc"), 2500},
        {1000, 1000},
    };
    for (const auto& [stored, used] : cases) {
        SCOPED_TRACE(stored.toString().toStdString());
        store.setValue("Settings/DisplayInterval", stored);
        EXPECT_EQ(StoredDisplayInterval(store), used);
    }
}
