/*
 * Holds the main window's commands and menu titles as constant tables, and decides which commands
 * may run. Each row gives a command's menu, text, toolbar place, shortcut, enabling rule and
 * handler, and CommandTable() keeps the rows in menu order for whoever builds the menus and
 * toolbar. The texts are stored in English, marked for extraction with QT_TRANSLATE_NOOP, and are
 * translated only when CommandText or MenuTitleText is called, so a change of language reaches
 * them on the next call. Allows maps one row's enabling rule onto the current CommandState.
 */
#include "app/command_table.h"

#include "app/main_frame.h"
#include "app/qx1720_app.h"
#include "app/single_document.h"

#include <QCoreApplication>

namespace q720 {

namespace {

using enum CommandMenu;
using G = ToolGroup;
using E = Enabling;
using S = CommandStyle;
using Frame = CQX1720_MainFrame;

// Commands without a handler yet stay disabled until one is filled in here.
constexpr CommandRow kCommands[] = {
    // clang-format off
    {.id = ID_FILE_NEW, .menu = File, .text = QT_TRANSLATE_NOOP("CommandTable", "&New"),
     .icon = "new", .toolGroup = G::File, .handler = &SingleDocument::FileNew},
    {.id = ID_FILE_OPEN, .menu = File, .text = QT_TRANSLATE_NOOP("CommandTable", "&Open..."),
     .icon = "open", .toolGroup = G::File, .handler = &SingleDocument::FileOpen},
    {.id = ID_FILE_SAVE, .menu = File, .separatorBefore = true,
     .text = QT_TRANSLATE_NOOP("CommandTable", "&Save"), .icon = "save", .toolGroup = G::File,
     .enabling = E::DocumentModified, .handler = &SingleDocument::FileSave},
    {.id = ID_FILE_SAVE_AS, .menu = File, .text = QT_TRANSLATE_NOOP("CommandTable", "Save &As..."),
     .handler = &SingleDocument::FileSaveAs},
    {.id = ID_FILE_PRINT, .menu = File, .separatorBefore = true,
     .text = QT_TRANSLATE_NOOP("CommandTable", "&Print..."), .icon = "print", .toolGroup = G::Print,
     .handler = &Frame::OnFilePrint},
    {.id = ID_FILE_PRINT_PREVIEW, .menu = File,
     .text = QT_TRANSLATE_NOOP("CommandTable", "Print Pre&view"), .icon = "print_preview",
     .toolGroup = G::Print, .handler = &Frame::OnFilePrintPreview},
    {.id = ID_FILE_PRINT_SETUP, .menu = File,
     .text = QT_TRANSLATE_NOOP("CommandTable", "Print S&etup..."),
     .handler = &CQX1720App::OnFilePrintSetup},
    {.id = ID_FILE_EXPORT_PDF, .menu = File,
     .text = QT_TRANSLATE_NOOP("CommandTable", "Export to P&DF..."),
     .handler = &Frame::OnFileExportPdf},
    {.id = ID_FILE_HISTORY, .menu = File, .separatorBefore = true,
     .text = QT_TRANSLATE_NOOP("CommandTable", "&History..."),
     .handler = &CQX1720App::OnFileHistory},
    {.id = ID_FILE_MRU_FILE1, .menu = File, .separatorBefore = true, .style = S::RecentFile,
     .handler = &SingleDocument::OpenRecentFile},
    {.id = ID_FILE_MRU_FILE2, .menu = File, .style = S::RecentFile,
     .handler = &SingleDocument::OpenRecentFile},
    {.id = ID_FILE_MRU_FILE3, .menu = File, .style = S::RecentFile,
     .handler = &SingleDocument::OpenRecentFile},
    {.id = ID_FILE_MRU_FILE4, .menu = File, .style = S::RecentFile,
     .handler = &SingleDocument::OpenRecentFile},
    {.id = ID_APP_EXIT, .menu = File, .separatorBefore = true,
     .text = QT_TRANSLATE_NOOP("CommandTable", "E&xit"), .handler = &Frame::OnAppExit},

    {.id = ID_MEASURE_START, .menu = Q720,
     .text = QT_TRANSLATE_NOOP("CommandTable", "&Start - Reading Measure Data"), .icon = "start",
     .toolGroup = G::Measure, .enabling = E::IdleWithPort, .handler = &Frame::OnMeasureStart},
    {.id = ID_MEASURE_STOP, .menu = Q720,
     .text = QT_TRANSLATE_NOOP("CommandTable", "St&op - Reading Measure Data"), .icon = "stop",
     .toolGroup = G::Measure, .enabling = E::WhilePolling, .handler = &Frame::OnMeasureStop},
    {.id = ID_READ_PARAMETERS, .menu = Q720, .separatorBefore = true,
     .text = QT_TRANSLATE_NOOP("CommandTable", "&Read Parameters..."), .icon = "read_parameters",
     .toolGroup = G::Parameters, .enabling = E::IdleWithPort, .handler = &Frame::OnReadParameters},
    {.id = ID_WRITE_PARAMETERS, .menu = Q720,
     .text = QT_TRANSLATE_NOOP("CommandTable", "&Write Parameters..."), .icon = "write_parameters",
     .toolGroup = G::Parameters, .enabling = E::IdleWithPort, .handler = &Frame::OnWriteParameters},
    {.id = ID_ABOUT_Q720, .menu = Q720, .separatorBefore = true,
     .text = QT_TRANSLATE_NOOP("CommandTable", "&About Q720..."), .icon = "about_q720",
     .toolGroup = G::Instrument, .enabling = E::PortOpen, .handler = &Frame::OnAboutQ720},

    {.id = ID_CONFIG_SYSTEM, .menu = Configuration,
     .text = QT_TRANSLATE_NOOP("CommandTable", "&System..."), .icon = "system",
     .toolGroup = G::Configuration, .handler = &SingleDocument::ConfigSystem},
    {.id = ID_CONFIG_SENSOR, .menu = Configuration,
     .text = QT_TRANSLATE_NOOP("CommandTable", "Se&nsor..."), .icon = "sensor",
     .toolGroup = G::Configuration, .handler = &SingleDocument::ConfigSensor},
    {.id = ID_CONFIG_ANALOG_OUTPUT, .menu = Configuration,
     .text = QT_TRANSLATE_NOOP("CommandTable", "&Analog Output..."), .icon = "analog_output",
     .toolGroup = G::Configuration, .handler = &SingleDocument::ConfigAnalogOutput},
    {.id = ID_CONFIG_LIMITS, .menu = Configuration,
     .text = QT_TRANSLATE_NOOP("CommandTable", "&Limits..."), .icon = "limits",
     .toolGroup = G::Configuration, .handler = &SingleDocument::ConfigLimits},
    {.id = ID_CONFIG_RELAY_CONTROL, .menu = Configuration,
     .text = QT_TRANSLATE_NOOP("CommandTable", "&Relay Control..."), .icon = "relay_control",
     .toolGroup = G::Configuration, .handler = &SingleDocument::ConfigRelayControl},
    {.id = ID_CONFIG_PROTECTION, .menu = Configuration,
     .text = QT_TRANSLATE_NOOP("CommandTable", "&Parameter Protection..."),
     .icon = "parameter_protection", .toolGroup = G::Configuration, .enabling = E::Never,
     .handler = &SingleDocument::ConfigProtection},
    {.id = ID_CONFIG_NAME, .menu = Configuration, .separatorBefore = true,
     .text = QT_TRANSLATE_NOOP("CommandTable", "&Configuration Name..."),
     .handler = &SingleDocument::ConfigName},

    {.id = ID_VIEW_TOOLBAR, .menu = View, .text = QT_TRANSLATE_NOOP("CommandTable", "&Toolbar"),
     .style = S::Check, .handler = &Frame::OnViewToolbar},
    {.id = ID_VIEW_STATUS_BAR, .menu = View,
     .text = QT_TRANSLATE_NOOP("CommandTable", "&Status Bar"), .style = S::Check,
     .handler = &Frame::OnViewStatusBar},
    {.id = ID_VIEW_DIFFERENCES, .menu = View, .separatorBefore = true,
     .text = QT_TRANSLATE_NOOP("CommandTable", "&Differences..."), .enabling = E::DifferencesFound,
     .handler = &Frame::OnViewDifferences},

    {.id = ID_SETTINGS_INTERFACE, .menu = Settings,
     .text = QT_TRANSLATE_NOOP("CommandTable", "&Interface..."), .enabling = E::NotPolling,
     .handler = &CQX1720App::OnSettingsInterface},
    {.id = ID_SETTINGS_DISPLAY_INTERVAL, .menu = Settings,
     .text = QT_TRANSLATE_NOOP("CommandTable", "&Display Interval..."),
     .handler = &CQX1720App::OnSettingsDisplayInterval},

    {.id = ID_APP_ABOUT, .menu = Help, .text = QT_TRANSLATE_NOOP("CommandTable", "&About..."),
     .icon = "about", .toolGroup = G::Help, .handler = &CQX1720App::OnAppAbout},

    // The service functions have no menu; their keys work while the service code is present.
    {.id = ID_SERVICE_SERIAL_NUMBER, .text = QT_TRANSLATE_NOOP("CommandTable", "Serial &Number..."),
     .shortcut = "Ctrl+Shift+N", .enabling = E::IdleWithPortAndSerialNumberCode},
    {.id = ID_SERVICE_CALIBRATION, .text = QT_TRANSLATE_NOOP("CommandTable", "&Calibration..."),
     .shortcut = "Ctrl+Shift+K", .enabling = E::IdleWithPortAndCalibrationCode},
    // clang-format on
};

// The menu bar's order is this array's order, which follows the CommandMenu enum.
// CommandMenu::None has no row here, so commands that carry it, such as the service functions, get
// no menu entry and are reached only by their shortcut.
constexpr MenuTitle kMenus[] = {
    {File, QT_TRANSLATE_NOOP("CommandTable", "&File")},
    {Q720, QT_TRANSLATE_NOOP("CommandTable", "&Q720")},
    {Configuration, QT_TRANSLATE_NOOP("CommandTable", "&Configuration")},
    {View, QT_TRANSLATE_NOOP("CommandTable", "&View")},
    {Settings, QT_TRANSLATE_NOOP("CommandTable", "S&ettings")},
    {Help, QT_TRANSLATE_NOOP("CommandTable", "&?")},
};

} // namespace

// Each case returns from within the switch. A command still needs a handler as well, so a row that
// passes its rule but has an empty handler stays disabled.
bool Allows(Enabling rule, const CommandState& s) {
    // This idle test backs the three rules that need a quiet instrument line. Example: with the
    // port open while measure data are read, idleWithPort is false, so Read Parameters
    // (IdleWithPort) is off while Stop (WhilePolling) is on; once polling ends, the two swap.
    const bool idleWithPort = s.portOpen && !s.polling;
    switch (rule) {
    case Enabling::Always:
        return true;
    case Enabling::PortOpen:
        return s.portOpen;
    case Enabling::IdleWithPort:
        return idleWithPort;
    case Enabling::WhilePolling:
        return s.polling;
    // Interface settings may change with the port either open or closed, but never while measure
    // data are being read.
    case Enabling::NotPolling:
        return !s.polling;
    // The service keys need both an idle port and their code. With the port idle but no
    // serial-number code, Ctrl+Shift+N stays disabled; with the code present but polling running,
    // it is disabled too.
    case Enabling::IdleWithPortAndSerialNumberCode:
        return idleWithPort && s.serialNumberCode;
    case Enabling::IdleWithPortAndCalibrationCode:
        return idleWithPort && s.calibrationCode;
    // Save is offered only while the document has unsaved changes; Save As has no rule and is
    // always allowed.
    case Enabling::DocumentModified:
        return s.documentModified;
    case Enabling::DifferencesFound:
        return s.differencesFound;
    // Parameter Protection uses this rule, so its command stays disabled in every state even
    // though its row names a handler.
    case Enabling::Never:
        return false;
    }
    // Reached only for a value outside the enumerators, such as one cast from an integer; such a
    // rule leaves the command disabled rather than enabling it.
    return false;
}

// Recent-file rows have no text, because theirs is set at run time. They get an empty string here
// instead of passing a null pointer to translate.
QString CommandText(const CommandRow& row) {
    return row.text ? QCoreApplication::translate(kCommandTableContext, row.text) : QString();
}

// Every title in kMenus has text, so no null check is made here, unlike CommandText.
QString MenuTitleText(const MenuTitle& title) {
    return QCoreApplication::translate(kCommandTableContext, title.title);
}

// The span views the static array, so it stays valid for the whole run and keeps the table's
// order; callers must not hold on to anything but the span itself.
std::span<const CommandRow> CommandTable() {
    return kCommands;
}

// Same as above for the menu titles: a view of the static array, in menu-bar order.
std::span<const MenuTitle> MenuTitles() {
    return kMenus;
}

} // namespace q720
