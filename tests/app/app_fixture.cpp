/*
 * Helpers and fixture methods for the application tests. The dialog helper and the subprocess
 * runners let a test answer a file dialog, or rerun a single test in a child process of this same
 * binary under a changed environment (a virtual X display or a Qt scale factor) and check that it
 * passed. AppTest starts a PtyInstrument and records its device path as port 1 in the settings. It
 * then starts the application against those settings, and reads back what was stored. The
 * destructor destroys the application before it stops the instrument.
 */
#include "app_fixture.h"

#include "model/config_file.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QProcess>
#include <QStandardPaths>

namespace q720::test {

void AnswerFileDialog(const QString& path) {
    // The handler cancels the dialog when the path is empty; otherwise it selects the path and
    // accepts.
    WhenModal<QFileDialog>([path](QFileDialog& dialog) {
        if (path.isEmpty()) {
            dialog.reject();
            return;
        }
        dialog.selectFile(path);
        static_cast<QDialog&>(dialog).accept(); // QFileDialog hides it
    });
}

// True when an Xvfb executable is found on the search path.
bool VirtualX11Installed() {
    return !QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty();
}

void RunSelf(const QString& test, const QProcessEnvironment& env) {
    QProcess self;
    self.setProcessEnvironment(env);
    self.setProcessChannelMode(QProcess::MergedChannels);
    // Reruns this same test binary with a filter that selects just the one test.
    self.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=" + test});
    const bool ended = self.waitForFinished(60000);
    const QByteArray output = self.readAll();
    ASSERT_TRUE(ended);
    EXPECT_EQ(self.exitCode(), 0) << output.toStdString();
    // Also requires exactly one passed test, so a filter that matches nothing fails even though
    // the exit code is 0.
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
}

void RunOnVirtualX11(const QString& test) {
    QProcess server;
    // -displayfd: the server picks a free display and writes its number.
    server.start(QStandardPaths::findExecutable(QStringLiteral("Xvfb")),
                 {"-displayfd", "1", "-screen", "0", "800x600x24", "-nolisten", "tcp"});
    ASSERT_TRUE(server.waitForStarted(10000));
    QByteArray number;
    // Reads until a whole line arrives, giving up after 30 s without output.
    while (!number.contains('\n') && server.waitForReadyRead(30000))
        number += server.readAllStandardOutput();
    ASSERT_TRUE(number.contains('\n')) << "Xvfb gave no display";

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The number comes with its newline, so "99\n" gives DISPLAY ":99".
    env.insert("DISPLAY", ":" + QString::fromLatin1(number.trimmed()));
    env.insert("Q720_TEST_PLATFORM", "xcb");
    RunSelf(test, env);
    // The server is stopped only after the child has finished.
    server.terminate();
    server.waitForFinished(10000);
}

void RunScaled(const QString& test, int factor) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Qt reads QT_SCALE_FACTOR at start-up and scales the child's whole user interface by it.
    env.insert("QT_SCALE_FACTOR", QString::number(factor));
    RunSelf(test, env);
}

AppTest::~AppTest() {
    // The application goes first, while the instrument is still running.
    app.reset();
    if (instrument)
        instrument->Stop();
}

// Turns off pacing and the response delay, and shortens the EEPROM and leave-service delays, so
// tests do not wait on the device.
sim::InstrumentOptions AppTest::FastInstrument() {
    sim::InstrumentOptions options;
    options.pace = false;
    options.device.responseDelayMs = 0;
    options.device.eepromDelayMs = 20;
    options.device.leaveServiceDelayMs = 20;
    return options;
}

void AppTest::ConnectInstrument(sim::InstrumentOptions options) {
    instrument = std::make_unique<sim::PtyInstrument>(options);
    QString error;
    ASSERT_TRUE(instrument->Start(&error)) << error.toStdString();
    // Maps port 1 to the instrument's device path; the CommPort setting then selects port 1.
    settings->SetPortDevice(1, instrument->DevicePath());
    Set(QStringLiteral("Settings"), QStringLiteral("CommPort"), 1);
}

void AppTest::Set(const QString& section, const QString& key, const QVariant& value) {
    settings->SetValue(section, key, value);
}

bool AppTest::Start(const StartupOptions& options) {
    // Operations with the instrument are recorded: never into the user's own history.
    if (!settings->Value(QStringLiteral("Settings"), QStringLiteral("HistoryDatabase")).isValid())
        Set(QStringLiteral("Settings"), QStringLiteral("HistoryDatabase"),
            dir.Path(QStringLiteral("history.sqlite")));
    app = std::make_unique<CQX1720App>(*settings, messages);
    return app->InitInstance(options);
}

bool AppTest::StartWith(const QString& file) {
    StartupOptions options;
    options.file = file;
    return Start(options);
}

QVariant AppTest::StoredAfterExit(const QString& section, const QString& key) {
    // Exits first so that anything the application saves on exit is included.
    app->ExitInstance();
    return Stored(section, key);
}

QVariant AppTest::Stored(const QString& section, const QString& key) {
    settings->Sync();
    // Syncs and then reads through a fresh AppSettings on the file, so the value comes from disk
    // and not from memory.
    return AppSettings(settingsPath).Value(section, key);
}

void AppTest::EditParameter(double machineFactor) {
    Doc().Config().SetIfChanged(Doc().Config().machineFactor, machineFactor);
    // Marks the document modified, as a user edit would.
    Doc().SetModifiedFlag(true);
}

QString AppTest::WriteConfigFile(const QString& name, double machineFactor) {
    CConfig config;
    config.machineFactor = machineFactor;
    // Writes the stored form of a config whose machine factor is the given value, and returns the
    // file's full path.
    dir.Write(name, StoreConfig(config));
    return dir.Path(name);
}

int AppTest::InstrumentRequests() {
    // The count is read inside WithDevice, from the running instrument's device.
    return instrument->WithDevice([](sim::Q720Device& d) { return d.RequestCount(); });
}

} // namespace q720::test
