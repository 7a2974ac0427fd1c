#pragma once

#include "app/app_settings.h"
#include "app/main_frame.h"
#include "app/qx1720_app.h"
#include "model/document.h"
#include "sim/pty_instrument.h"
#include "support/message_recorder.h"
#include "support/temp_dir.h"

#include <QApplication>
#include <QProcessEnvironment>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace q720::test {

// The boxes "caption: text" that ask before Read and Write Parameters.
inline constexpr char kReadQuestion[] =
    "Confirmation  < Read Parameters >: Are you sure to read the parameters from the connected "
    "Q720 ?";
inline constexpr char kWriteQuestion[] =
    "Confirmation  < Write Parameters >: Are you sure to write the parameters into the connected "
    "Q720 ?";

// Runs `answer` on the modal dialog that the next call opens (a file dialog, a settings
// dialog), once it is up.
template <class Dialog> void WhenModal(std::function<void(Dialog&)> answer) {
    QTimer::singleShot(0, [answer] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr) << "no modal dialog of the expected kind";
        answer(*dialog);
    });
}

// Answers the next file dialog with this path (accepted), or cancels it when empty.
void AnswerFileDialog(const QString& path);

// Counts the paint events of the widgets it is installed on.
class PaintCounter : public QObject {
public:
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        count += event->type() == QEvent::Paint;
        return false;
    }
};

// For what X11 alone does, while the other tests stay headless: whether a virtual X server
// (Debian's xvfb) is installed, and running this test program again on one with only the named
// test, which must pass there (Q720_TEST_PLATFORM=xcb).
bool VirtualX11Installed();
void RunOnVirtualX11(const QString& test);
// Running this test program again with only the named test and these variables; it must pass.
void RunSelf(const QString& test, const QProcessEnvironment& env);
// Running this test program again with only the named test, at this scaling (QT_SCALE_FACTOR).
void RunScaled(const QString& test, int factor);

// The program with its settings in a temporary folder, its boxes answered by a recorder, and a
// simulated instrument on a pseudo-terminal when a test connects one.
class AppTest : public ::testing::Test {
public:
    // Fast replies: tests need the protocol, not the 2400-baud pace.
    static sim::InstrumentOptions FastInstrument();

protected:
    ~AppTest() override;

    // Starts the instrument and makes it COM1, the stored interface.
    void ConnectInstrument(sim::InstrumentOptions options = FastInstrument());

    void Set(const QString& section, const QString& key, const QVariant& value);
    // Start-up as the program runs it; the window is shown.
    bool Start(const StartupOptions& options = {});
    // Start-up with a file named on the command line.
    bool StartWith(const QString& file);
    // Exit as the program runs it, then what the store holds afterwards.
    QVariant StoredAfterExit(const QString& section, const QString& key);
    // A fresh look at the store file.
    QVariant Stored(const QString& section, const QString& key);

    CQX1720_MainFrame& Frame() { return app->MainFrame(); }
    CQX1720_Document& Doc() { return app->Document(); }
    // Simulates an edit in a dialog: a parameter differs and the document is modified.
    void EditParameter(double machineFactor = 5.0);
    // A configuration file with these parameters.
    QString WriteConfigFile(const QString& name, double machineFactor = 1.0);
    int InstrumentRequests();

    TempDir dir;
    QString settingsPath = dir.Path(QStringLiteral("settings.ini"));
    std::unique_ptr<AppSettings> settings = std::make_unique<AppSettings>(settingsPath);
    MessageRecorder messages;
    std::unique_ptr<sim::PtyInstrument> instrument;
    std::unique_ptr<CQX1720App> app;
};

} // namespace q720::test
