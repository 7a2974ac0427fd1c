// Renders the program's windows to PNG files for a look at them: the main window while it reads
// measure data from the simulated instrument, its menus, and the dialogs it opens. Run it once as
// it is and once with QT_SCALE_FACTOR=2; with --palette, under the palette of a dark or a
// high-contrast desktop (the Fusion style); with --language, in that language.
//   q720_snapshots OUT_DIR [--palette dark|contrast] [--language en|de]
#include "app/app_settings.h"
#include "app/desktop_palettes.h"
#include "app/linked_modules.h"
#include "app/main_frame.h"
#include "app/main_status_bar.h"
#include "app/qt_user_messages.h"
#include "app/qx1720_app.h"
#include "dialogs/calibration_dialog.h"
#include "dialogs/differences_dialog.h"
#include "dialogs/output_calibration_dialog.h"
#include "dialogs/protection_dialog.h"
#include "dialogs/quartz_calibration_dialog.h"
#include "dialogs/sensor_calibration_dialog.h"
#include "model/document.h"
#include "model/translations.h"
#include "service/service_codes.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <cstdio>
#include <functional>

namespace {

// Set from the first argument before any Save runs; failures counts files not written and dialogs
// not found, and decides the exit status at the end.
QString outDir;
int failures = 0;

// Grabs the widget as it is drawn at this moment and writes it as NAME.png, printing the path on
// success; a failed write is counted but does not stop the run.
void Save(QWidget& widget, const QString& name) {
    const QString path = QDir(outDir).filePath(name + QStringLiteral(".png"));
    if (!widget.grab().save(path)) {
        std::fprintf(stderr, "could not write %s\n", qPrintable(path));
        ++failures;
        return;
    }
    std::printf("%s\n", qPrintable(path));
}

// Grabs the modal dialog that `open` brings up, then closes it.
void SnapModal(const QString& name, const std::function<void()>& open) {
    // The timer is set before open() runs, so it fires while the dialog that open() brings up is
    // running; rejecting it after the grab lets a blocking open() return.
    QTimer::singleShot(200, [name] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog) {
            std::fprintf(stderr, "no dialog for %s\n", qPrintable(name));
            ++failures;
            return;
        }
        Save(*dialog, name);
        if (auto* d = qobject_cast<QDialog*>(dialog))
            d->reject();
    });
    open();
}

// Runs a local event loop for ms milliseconds, so that timers, layout, painting and the simulated
// instrument's traffic go on before the next grab.
void Wait(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

int main(int argc, char** argv) {
    // Draws without a display unless the caller has already picked a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    q720::UseLinkedDesktopModules();
    const QStringList args = QApplication::arguments();
    QString paletteName;
    QString language = QString::fromLatin1(q720::kEnglish);
    // The arguments are the program name, OUT_DIR and then option-value pairs, so the count must
    // be even and at least two; for example, "q720_snapshots out --palette dark" has four.
    bool usage = args.size() < 2 || args.size() % 2 != 0;
    // Reads the pairs from index 2 on; the first unknown option sets usage, which ends the loop.
    for (qsizetype i = 2; !usage && i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--palette"))
            paletteName = args[i + 1];
        else if (args[i] == QLatin1String("--language"))
            language = args[i + 1];
        else
            usage = true;
    }
    // An empty palette name keeps the plain look; any palette other than dark or contrast, or any
    // language other than English or German, is a usage error.
    usage = usage ||
            !(paletteName.isEmpty() || paletteName == QLatin1String("dark") ||
              paletteName == QLatin1String("contrast")) ||
            !(language == QLatin1String(q720::kEnglish) || language == QLatin1String(q720::kGerman));
    if (usage) {
        std::fputs("usage: q720_snapshots OUT_DIR [--palette dark|contrast] [--language en|de]\n",
                   stderr);
        return 2;
    }
    // As the program chooses it: before any window.
    const q720::Translations translations(language);
    if (!paletteName.isEmpty()) {
        // As a desktop sets it, before any window is made.
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        QApplication::setPalette(paletteName == QLatin1String("dark")
                                     ? q720::DarkDesktopPalette()
                                     : q720::HighContrastPalette());
    }
    // mkpath also creates missing parent folders; if it fails, the failure shows up later as
    // failed Saves.
    outDir = args[1];
    QDir().mkpath(outDir);

    // The settings file and the history database go into a temporary folder that is removed at
    // exit, kept apart from the user's own settings.
    QTemporaryDir home;
    q720::AppSettings settings(home.filePath(QStringLiteral("settings.ini")));
    settings.SetValue(QStringLiteral("Settings"), QStringLiteral("DisplayInterval"), 250);
    // Stores the service codes in the password settings before the service commands below are run.
    settings.SetValue(QStringLiteral("Service"), QStringLiteral("PW-SerialNumber"),
                      QString::fromLatin1(q720::kSerialNumberCode));
    settings.SetValue(QStringLiteral("Service"), QStringLiteral("PW-Calibration"),
                      QString::fromLatin1(q720::kCalibrationCode));
    settings.SetValue(QStringLiteral("Settings"), QStringLiteral("HistoryDatabase"),
                      home.filePath(QStringLiteral("history.sqlite")));
    q720::QtUserMessages messages;
    q720::CQX1720App app(settings, messages);
    q720::StartupOptions options;
    // Runs against the simulated instrument, so no hardware is needed; its options are handed over
    // as a single string.
    options.simulate = true;
    options.simulateOptions = QStringLiteral("no-pace,period=60000");
    // If start-up fails, nothing has been written yet and the exit status is 1.
    if (!app.InitInstance(options))
        return 1;
    q720::CQX1720_MainFrame& frame = app.MainFrame();
    Wait(300);
    Save(frame, QStringLiteral("main_idle"));
    // Starts polling; the 8 seconds of waiting let the simulated readings fill the main window
    // before it is grabbed.
    frame.RunCommand(q720::ID_MEASURE_START);
    Wait(8000);
    Save(frame, QStringLiteral("main_polling"));
    // As on a desktop wider than the offscreen screen.
    const QSize size = frame.size();
    // Makes the window 420 pixels wider than its central widget's preferred width and keeps the
    // height; the size is restored afterwards so that later grabs match the default size.
    frame.resize(frame.centralWidget()->sizeHint().width() + 420, size.height());
    Wait(300);
    Save(frame, QStringLiteral("main_polling_wide"));
    frame.resize(size);
    // Taken while measuring is still running, before the stop command.
    SnapModal(QStringLiteral("about_q720"), [&frame] { frame.RunCommand(q720::ID_ABOUT_Q720); });
    frame.RunCommand(q720::ID_MEASURE_STOP);
    Wait(300);
    Save(frame, QStringLiteral("main_stopped"));
    // An entry error: a short text under a long caption.
    SnapModal(QStringLiteral("error_box"), [&messages] {
        // Goes through the same message path the program uses, so the box is laid out as users
        // would see it.
        messages.ShowMessageBox(
            q720::BoxOwner::MainWindow, q720::LoadText(q720::IDS_BAD_CHARACTER),
            q720::LoadText(q720::IDS_INVALID_INPUT_CAPTION)
                .arg(q720::LoadText(q720::IDS_LIMIT_PREFIX).arg(2) + QStringLiteral(" : "),
                     q720::LoadText(q720::IDS_LIMIT_LOW)),
            q720::BoxButtons::Ok, q720::BoxIcon::Error);
    });

    // The menus.
    for (QAction* entry : frame.menuBar()->actions()) {
        QMenu* menu = entry->menu();
        if (!menu)
            continue;
        // Pops each menu up at the window's top-left corner; entries in the bar that have no menu
        // are skipped.
        menu->popup(frame.mapToGlobal(QPoint(0, 0)));
        Wait(200);
        // The file name comes from the entry's text with its mnemonic ampersands removed, in lower
        // case; a "?" becomes "help", so "&?" gives menu_help.
        QString name = entry->text().remove(QLatin1Char('&')).toLower();
        name.replace(QLatin1Char('?'), QStringLiteral("help"));
        Save(*menu, QStringLiteral("menu_") + name);
        // Hidden before the next menu opens, so each grab shows only one menu.
        menu->hide();
    }
    // The configuration and settings dialogs.
    const std::pair<const char*, int> dialogs[] = {
        {"config_system", q720::ID_CONFIG_SYSTEM},
        {"config_sensor", q720::ID_CONFIG_SENSOR},
        {"config_analog_output", q720::ID_CONFIG_ANALOG_OUTPUT},
        {"config_limits", q720::ID_CONFIG_LIMITS},
        {"config_relay_control", q720::ID_CONFIG_RELAY_CONTROL},
        {"config_name", q720::ID_CONFIG_NAME},
        {"settings_interface", q720::ID_SETTINGS_INTERFACE},
        {"settings_display_interval", q720::ID_SETTINGS_DISPLAY_INTERVAL},
        {"about", q720::ID_APP_ABOUT},
    };
    // Each command brings up a modal dialog, which SnapModal grabs and then rejects before the
    // next command runs.
    for (const auto& [name, command] : dialogs)
        SnapModal(QString::fromLatin1(name), [&frame, command] { frame.RunCommand(command); });
    {
        // Its command stays disabled.
        q720::ProtectionDialog protection(messages, &frame);
        // Filled from the document's configuration and grabbed without ever being shown; it is
        // destroyed at the end of the block.
        protection.Load(app.Document().Config());
        Save(protection, QStringLiteral("config_protection"));
    }

    // The report as after a Read Parameters, so the header carries the instrument's identity.
    q720::CQX1720_Document& document = app.Document();
    // Sets the fields a read would fill in, so the preview's header shows them.
    document.Config().configName = QByteArrayLiteral("PUMP-7");
    document.Config().sensorType = 1;
    document.DeviceInfo().SetModel(QByteArrayLiteral("Q7x1"));
    document.DeviceInfo().serialNumber = 12345;
    document.DeviceInfo().softwareVersion = 1.24;
    document.DeviceInfo().calibrationDate = QByteArrayLiteral("15.03.2006");
    document.deviceKnownBits = 1;
    SnapModal(QStringLiteral("print_preview"),
              [&frame] { frame.RunCommand(q720::ID_FILE_PRINT_PREVIEW); });
    // The Differences window with what a read typically changes.
    {
        // Four fields differ from the defaults, which matches the four flags given to
        // ShowTakenBack, the fourth row used below and the 4 in the status note.
        q720::CConfig before;
        q720::CConfig read = before;
        read.configName = QByteArrayLiteral("PUMP-7");
        read.machineFactor = 12.5;
        read.limitLow[1] = 450.0;
        read.relayA = 3;
        q720::DifferencesDialog window(&frame);
        window.SetDifferences(q720::CompareParameters(before, read),
                              QStringLiteral("pump-7.qxc, 10:42:17"));
        window.show();
        Wait(200);
        Save(window, QStringLiteral("differences"));
        // One row taken back, one checked for the next Take Back.
        window.ShowTakenBack({false, true, false, false});
        // Checks the fourth row and makes it the current one.
        window.List()->topLevelItem(3)->setCheckState(0, Qt::Checked);
        window.List()->setCurrentItem(window.List()->topLevelItem(3));
        Wait(100);
        Save(window, QStringLiteral("differences_taken_back"));
        // The status bar's note as such a read leaves it.
        frame.StatusBar().SetNote(q720::LoadText(q720::IDS_DIFFERENCES_HINT)
                                      .arg(QCoreApplication::translate(
                                               "q720::CQX1720_MainFrame", "%1 parameters")
                                               .arg(4)));
        Wait(100);
        Save(frame, QStringLiteral("main_note"));
        // The transmit and receive lights, lit.
        frame.StatusBar().SetTransmit(true);
        frame.StatusBar().SetReceive(true);
        Wait(100);
        Save(frame, QStringLiteral("main_lights"));
        // The lights are switched off again so that later grabs of the main window show them dark.
        frame.StatusBar().SetTransmit(false);
        frame.StatusBar().SetReceive(false);
    }
    // The service functions; the item dialogs are drawn without being opened, so they send
    // nothing.
    SnapModal(QStringLiteral("service_serial_number"),
              [&frame] { frame.RunCommand(q720::ID_SERVICE_SERIAL_NUMBER); });
    SnapModal(QStringLiteral("service_calibration"),
              [&frame] { frame.RunCommand(q720::ID_SERVICE_CALIBRATION); });
    using Item = q720::CalibrationItem;
    const q720::CommSeams seams = app.Seams();
    const q720::CalibrationSelection voltage =
        q720::SelectionFromValues({410, 4000, -120, 0, 45, 890}, true, 0);
    q720::CalibrationDialog selection(seams, voltage, &frame);
    Save(selection, QStringLiteral("service_calibration_voltage"));
    // Uses the same 410 and 4000 as the voltage selection above, so that these dialogs show
    // matching figures.
    q720::OutputCalibrationDialog current(seams, Item::CurrentStart, false, 0, 410, 4000, &frame);
    Save(current, QStringLiteral("service_output_current_start"));
    q720::OutputCalibrationDialog volts(seams, Item::VoltageEnd, true, 0, 410, 4000, &frame);
    Save(volts, QStringLiteral("service_output_voltage_end"));
    q720::QuartzCalibrationDialog quartz(seams, 0, &frame);
    Save(quartz, QStringLiteral("service_quartz"));
    q720::SensorCalibrationDialog sensor(seams, Item::SensorStart, 0, &frame);
    Save(sensor, QStringLiteral("service_sensor_start"));

    // A few instruments' commissioning, as the History window lists them.
    document.OnSaveDocument(home.filePath(QStringLiteral("PUMP-7.qxc")));
    // Four serial numbers, each recorded as a read and then a write, give eight entries, and 12345
    // appears in four of them.
    for (int32_t serial : {12345, 12346, 12345, 20871})
        for (auto operation :
             {q720::HistoryOperation::ReadParameters, q720::HistoryOperation::WriteParameters}) {
            document.DeviceInfo().serialNumber = serial;
            app.RecordHistory(operation);
        }
    SnapModal(QStringLiteral("history"), [&frame] { frame.RunCommand(q720::ID_FILE_HISTORY); });
    // Shuts the application down; any failed grab or missing dialog makes the exit status 1.
    app.ExitInstance();
    return failures == 0 ? 0 : 1;
}
