#include "cli/ctl_process.h"
#include "support/temp_dir.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

using q720::test::CtlResult;
using q720::test::TempDir;

namespace {

// A settings store of the test's own, holding the given service codes, and a history of its
// own.
class ServiceHome {
public:
    explicit ServiceHome(const QByteArray& service) {
        QDir().mkpath(dir_.Path("home/Morvex"));
        dir_.Write("home/Morvex/Tachometer Q720.conf",
                   "[Service]\n" + service + "[Settings]\nHistoryDatabase=" +
                       dir_.Path("history.sqlite").toUtf8() + "\n");
    }
    QString Trace(const char* name) const { return dir_.Path(name); }
    static QByteArray ReadTrace(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    CtlResult Ctl(const QStringList& args) const {
        return q720::test::Ctl(args, dir_.Path("home"), dir_.Path("data"));
    }

private:
    TempDir dir_;
};

const QByteArray kBothCodes = "PW-SerialNumber=5550193827004\nPW-Calibration=5550284716004\n";

// The command characters of the requests in a trace, in order.
QByteArray TracedCommands(const QByteArray& trace) {
    QByteArray commands;
    static const QRegularExpression request("PC->QX: 0000  04 01 .. .. 02 (..)");
    for (auto it = request.globalMatch(QString::fromLatin1(trace)); it.hasNext();)
        commands += static_cast<char>(it.next().captured(1).toInt(nullptr, 16));
    return commands;
}

TEST(CliService, NothingIsSentWithoutTheServiceCode) {
    // A code with a trailing blank is no code; each command wants its own.
    const ServiceHome home("PW-SerialNumber=\"5550193827004 \"\nPW-Calibration=5550193827004\n");
    const CtlResult serial =
        home.Ctl({"serial", "--simulate=no-pace", "--set", "1", "--trace", home.Trace("t")});
    EXPECT_EQ(serial.exitCode, 1);
    EXPECT_EQ(serial.out, "");
    EXPECT_EQ(serial.err, "q720ctl serial: the service code for Serial Number is missing "
                          "(settings \"Service\"/\"PW-SerialNumber\"); nothing has been sent\n");
    // Looked for before the port is opened.
    const CtlResult calibrate = home.Ctl({"calibrate", "--port", "/nonexistent/tty", "show"});
    EXPECT_EQ(calibrate.exitCode, 1);
    EXPECT_EQ(calibrate.err, "q720ctl calibrate: the service code for Calibration is missing "
                             "(settings \"Service\"/\"PW-Calibration\"); nothing has been sent\n");
    EXPECT_FALSE(QFile::exists(home.Trace("t")));
}

TEST(CliService, SerialNumberReadAndChanged) {
    const ServiceHome home(kBothCodes);
    const CtlResult read = home.Ctl({"serial", "--simulate=no-pace,serial=4711"});
    ASSERT_EQ(read.exitCode, 0) << read.err.toStdString();
    EXPECT_EQ(read.out, "Serial number: 4711\n");

    struct Case {
        const char* name;
        QStringList args;
        int exitCode;
        QString out;
        QByteArray sent;
        QString err;
    };
    const Case cases[] = {
        {"changed", {"--set", "815"}, 0, "Serial number: 4711\nWritten: 815\n", ":(;*)", ""},
        {"same",
         {"--set", "4711"},
         0,
         "Serial number: 4711\nUnchanged: nothing has been sent.\n",
         ":",
         ""},
        {"leading zero",
         {"--set", "04711"},
         0,
         "Serial number: 4711\nWritten: 4711\n",
         ":(;*)",
         ""},
        {"store fails",
         {"--set", "815", "--simulate=no-pace,serial=4711,fault=device-error:*"},
         1,
         "Serial number: 4711\n",
         ":(;*)",
         "Error Message  < Communication >: Q720 has sent Error 01 .\n"
         "q720ctl serial: service mode was ended\n"},
        {"ninth digit",
         {"--set", "123456789"},
         1,
         "",
         "",
         "Invalid Input  < Serial Number >: Maximum 8 digits are allowed !\n"},
        {"no digit",
         {"--set", "12a"},
         1,
         "",
         "",
         "Invalid Input  < Serial Number >: An unacceptable character has been entered !\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString trace = home.Trace(c.name);
        QStringList args{"serial", "--trace", trace};
        if (!c.args.join(' ').contains("--simulate"))
            args << "--simulate=no-pace,serial=4711";
        const CtlResult r = home.Ctl(args + c.args);
        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(TracedCommands(home.ReadTrace(trace + "/Q720_ServiceLog.txt")), c.sent);
    }

    // Only the changes that went through are in the history; they carry no parameter set.
    const CtlResult history = home.Ctl({"history", "--json"});
    const QJsonArray records = QJsonDocument::fromJson(history.out.toUtf8()).array();
    ASSERT_EQ(records.size(), 2) << history.out.toStdString();
    for (const QJsonValue& record : records) {
        EXPECT_EQ(record.toObject()["operation"].toString(), "serial-number");
        EXPECT_EQ(record.toObject()["program"].toString(), "q720ctl");
    }
    EXPECT_EQ(records[0].toObject()["serialNumber"].toInt(), 4711);
    EXPECT_EQ(records[1].toObject()["serialNumber"].toInt(), 815);
    const CtlResult show =
        home.Ctl({"history", "show", QString::number(records[0].toObject()["id"].toInt())});
    EXPECT_EQ(show.exitCode, 1);
    EXPECT_TRUE(show.err.contains("holds no parameter set")) << show.err.toStdString();
}

TEST(CliService, CalibrateShowReadsAndLeavesServiceMode) {
    const ServiceHome home(kBothCodes);
    const CtlResult current =
        home.Ctl({"calibrate", "--simulate=no-pace", "--trace", home.Trace("t"), "show"});
    ASSERT_EQ(current.exitCode, 0) << current.err.toStdString();
    EXPECT_EQ(current.out, "Output type: current\n"
                           "Stromausgang Startwert         1128\n"
                           "Stromausgang Endwert           4000\n"
                           "Quarzfrequenz                  -120\n"
                           "Sensorstrom Startwert            45\n"
                           "Sensorstrom Endwert             890\n");
    EXPECT_EQ(TracedCommands(home.ReadTrace(home.Trace("t") + "/Q720ServiceLog.txt")), ">(6)");

    const CtlResult voltage = home.Ctl({"calibrate", "--simulate=no-pace,model=720U", "show"});
    ASSERT_EQ(voltage.exitCode, 0);
    EXPECT_TRUE(voltage.out.startsWith("Output type: voltage\nSpannungsausgang Startwert "));

    // A failed read ends the service before the values, and still ends service mode; the
    // command says whether that worked.
    const CtlResult failed = home.Ctl({"calibrate", "--simulate=no-pace,fault=device-error:6",
                                       "--trace", home.Trace("f"), "show"});
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_EQ(failed.out, "");
    EXPECT_EQ(TracedCommands(home.ReadTrace(home.Trace("f") + "/Q720ServiceLog.txt")), ">(6)");
    EXPECT_TRUE(failed.err.endsWith("q720ctl calibrate: service mode was ended\n"))
        << failed.err.toStdString();
    const CtlResult gone =
        home.Ctl({"calibrate", "--simulate=no-pace,fault=no-answer:6:always", "show"});
    EXPECT_EQ(gone.exitCode, 1);
    EXPECT_TRUE(gone.err.endsWith("q720ctl calibrate: service mode was ended\n"))
        << gone.err.toStdString();

    EXPECT_EQ(home.Ctl({"calibrate", "--simulate=no-pace", "write"}).exitCode, 2);
    EXPECT_EQ(home.Ctl({"calibrate", "--simulate=no-pace"}).exitCode, 2);
}

} // namespace
