/*
 * Tests the program's main frame window through the AppTest fixture: its menus and toolbar, the
 * status bar's prompt and light panes, which commands are enabled, the stored window placement and
 * the one-shot measure timer. Most tests call Start to build the frame and then reach it through
 * Frame(). Whatever is written to the settings store before Start, such as a placement or a
 * service code, is what the frame reads as it starts. Light changes are driven by
 * Frame().Notify(WM_COMM_ACTIVITY, light, on), and PaintCounter event filters count the paints
 * each change causes. Tests that need a real X server rerun themselves on a virtual one.
 */
#include "app_fixture.h"

#include "app/main_status_bar.h"
#include "app/window_placement.h"
#include "model/string_table.h"

#include <QAbstractEventDispatcher>
#include <QGuiApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QScreen>
#include <QStatusTipEvent>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

using namespace q720;
using namespace q720::test;

// Suites named after the behaviour they check, all on the program fixture.
namespace {
using MenusAndToolbar = AppTest;
using StatusBarPanes = AppTest;
using CommandHandlers = AppTest;
using StoredPlacement = AppTest;
using MeasureTimer = AppTest;
} // namespace

namespace {

// Visible entries of a menu, "|" for a separator.
QStringList Entries(const QList<QAction*>& actions) {
    QStringList out;
    // Hidden actions are left out, so the list holds only what a user sees. Texts keep their &
    // mnemonic marks.
    for (const QAction* a : actions)
        if (a->isVisible())
            out << (a->isSeparator() ? QStringLiteral("|") : a->text());
    return out;
}

// Counts the paints of the window outside its status bar: the form with its fields and trend,
// the menu bar and the toolbar with its buttons.
void CountWindowPaints(CQX1720_MainFrame& frame, PaintCounter& paints) {
    // The status bar is left out of this list so that paints of the lights do not count as window
    // paints. Only widgets that exist now get the filter; children created later are not counted.
    for (QWidget* part : {frame.centralWidget(), static_cast<QWidget*>(frame.menuBar()),
                          static_cast<QWidget*>(&frame.ToolBar())}) {
        part->installEventFilter(&paints);
        for (QWidget* child : part->findChildren<QWidget*>())
            child->installEventFilter(&paints);
    }
}

} // namespace

TEST_F(MenusAndToolbar, MenusInOrderWithoutServiceMenu) {
    ASSERT_TRUE(Start());
    QStringList titles;
    std::vector<QStringList> menus;
    // Every menu-bar entry is assumed to carry a menu, since a->menu() is used without a check.
    for (QAction* a : Frame().menuBar()->actions()) {
        titles << a->text();
        menus.push_back(Entries(a->menu()->actions()));
    }
    EXPECT_EQ(titles,
              (QStringList{"&File", "&Q720", "&Configuration", "&View", "S&ettings", "&?"}));
    ASSERT_EQ(menus.size(), 6u);
    EXPECT_EQ(menus[0],
              (QStringList{"&New", "&Open...", "|", "&Save", "Save &As...", "|", "&Print...",
                           "Print Pre&view", "Print S&etup...", "Export to P&DF...", "|",
                           "&History...", "|", "Recent File", "|", "E&xit"}));
    EXPECT_EQ(menus[1],
              (QStringList{"&Start - Reading Measure Data", "St&op - Reading Measure Data", "|",
                           "&Read Parameters...", "&Write Parameters...", "|", "&About Q720..."}));
    EXPECT_EQ(menus[2], (QStringList{"&System...", "Se&nsor...", "&Analog Output...", "&Limits...",
                                     "&Relay Control...", "&Parameter Protection...", "|",
                                     "&Configuration Name..."}));
    EXPECT_EQ(menus[3], (QStringList{"&Toolbar", "&Status Bar", "|", "&Differences..."}));
    EXPECT_EQ(menus[4], (QStringList{"&Interface...", "&Display Interval..."}));
    EXPECT_EQ(menus[5], (QStringList{"&About..."}));
}

TEST_F(MenusAndToolbar, ToolbarButtonsInOrderWithIconsThatRender) {
    ASSERT_TRUE(Start());
    QList<int> ids;
    for (QAction* a : Frame().ToolBar().actions()) {
        // Separators are recorded as 0, so the id list below also checks where each separator
        // falls.
        ids << (a->isSeparator() ? 0 : a->data().toInt());
        if (a->isSeparator())
            continue;
        SCOPED_TRACE(a->text().toStdString());
        // Drawn at twice the size, as on a display scaled to 200 %: not blank.
        const QImage image = a->icon().pixmap(48, 48).toImage();
        ASSERT_FALSE(image.isNull());
        // Counts pixels with any alpha. More than 48*48/10, i.e. more than 230 of the 2304 pixels,
        // must be painted for the icon to count as drawn.
        int painted = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                painted += qAlpha(image.pixel(x, y)) > 0;
        EXPECT_GT(painted, 48 * 48 / 10);
        // Every non-separator button needs a tooltip as well.
        EXPECT_FALSE(a->toolTip().isEmpty());
    }
    EXPECT_EQ(ids, (QList<int>{ID_FILE_NEW,
                               ID_FILE_OPEN,
                               ID_FILE_SAVE,
                               0,
                               ID_FILE_PRINT,
                               ID_FILE_PRINT_PREVIEW,
                               0,
                               ID_MEASURE_START,
                               ID_MEASURE_STOP,
                               0,
                               ID_READ_PARAMETERS,
                               ID_WRITE_PARAMETERS,
                               0,
                               ID_CONFIG_SYSTEM,
                               ID_CONFIG_SENSOR,
                               ID_CONFIG_ANALOG_OUTPUT,
                               ID_CONFIG_LIMITS,
                               ID_CONFIG_RELAY_CONTROL,
                               ID_CONFIG_PROTECTION,
                               0,
                               ID_ABOUT_Q720,
                               0,
                               ID_APP_ABOUT}));
}

TEST_F(StatusBarPanes, EveryCommandPromptsInPaneZero) {
    ASSERT_TRUE(Start());
    const std::pair<int, const char*> prompts[] = {
        {ID_MEASURE_START, "Start displaying actual measure data from the connected Q720."},
        {ID_MEASURE_STOP, "Stop displaying actual measure data from the connected Q720."},
        {ID_READ_PARAMETERS, "Read the parameters from the connected Q720."},
        {ID_WRITE_PARAMETERS, "Write the parameters into the connected Q720."},
        {ID_ABOUT_Q720, "Display informations about the connected Q720."},
        {ID_CONFIG_SYSTEM,
         "Configuration of Machine Factor, Fix Time, Display and Alarm Definition ..."},
        {ID_CONFIG_SENSOR, "Configuration of Sensor Supply, Trigger Level and Sensor Current ..."},
        {ID_CONFIG_ANALOG_OUTPUT,
         "Configuration of Measuring Range (Zero and Full Values) and Output Range ..."},
        {ID_CONFIG_RELAY_CONTROL, "Configuration of Relay Control..."},
        {ID_CONFIG_LIMITS, "Configuration of Limits (Limit 1...2) ..."},
        {ID_CONFIG_PROTECTION, "Configuration of Parameter Protection und Pass Number ..."},
        {ID_CONFIG_NAME, "Configuration of Configuration Name ..."},
        {ID_SETTINGS_INTERFACE, "PC-Configuration of the serial interface and communication."},
        {ID_SETTINGS_DISPLAY_INTERVAL,
         "PC-Configuration of the display interval of Q720 measure data."},
        {ID_SERVICE_SERIAL_NUMBER, "Change serial number of the connected Q720."},
        {ID_SERVICE_CALIBRATION,
         "Display calibration values and make possible a new calibration of the Q720."},
        {ID_FILE_NEW, "Create a new configuration file with standard parameters."},
        {ID_FILE_OPEN, "Open an existing configuration file."},
        {ID_FILE_SAVE, "Save the configuration file."},
        {ID_FILE_SAVE_AS, "Save the configuration file with a new name."},
        {ID_FILE_PRINT, "Print the configuration file."},
        {ID_FILE_PRINT_PREVIEW, "Display the configuration file as printed"},
        {ID_FILE_PRINT_SETUP, "Change the printer and printing options."},
        {ID_FILE_EXPORT_PDF, "Save the configuration report as a PDF file."},
        {ID_FILE_MRU_FILE1, "Open this configuration file."},
        {ID_FILE_MRU_FILE4, "Open this configuration file."},
        {ID_APP_EXIT, "Quit the application; prompts to save configuration file."},
        {ID_VIEW_TOOLBAR, "Show or hide the toolbar."},
        {ID_VIEW_STATUS_BAR, "Show or hide the status bar."},
        {ID_VIEW_DIFFERENCES, "Show the parameters that the last Read Parameters changed."},
    };
    CMainStatusBar& bar = Frame().StatusBar();
    // Before any tip arrives, pane 0 shows "Ready.".
    EXPECT_EQ(bar.PaneText(0), "Ready.");
    for (const auto& [id, prompt] : prompts) {
        SCOPED_TRACE(id);
        QAction* action = Frame().Action(id);
        ASSERT_NE(action, nullptr);
        // What a menu or toolbar button sends when the pointer rests on the command.
        QStatusTipEvent tip(action->statusTip());
        QApplication::sendEvent(&Frame(), &tip);
        EXPECT_EQ(bar.PaneText(0), prompt);
    }
    // An empty tip brings back "Ready." rather than leaving the pane blank.
    QStatusTipEvent nothing{QString()};
    QApplication::sendEvent(&Frame(), &nothing);
    EXPECT_EQ(bar.PaneText(0), "Ready.");
}

TEST_F(StatusBarPanes, CommActivityDrivesThePanesAtOnce) {
    ASSERT_TRUE(Start());
    CMainStatusBar& bar = Frame().StatusBar();
    // Counts the bar's labels, so this test catches an added or removed pane.
    ASSERT_EQ(bar.findChildren<QLabel*>().size(), 6);
    EXPECT_EQ(bar.PaneText(1), "");
    EXPECT_EQ(bar.PaneText(2), "");

    struct Step {
        uintptr_t wParam;
        intptr_t lParam;
        const char* pane0;
        const char* txd;
        const char* rxd;
    };
    // wParam 1 is the transmit light (pane 1, "TXD") and 2 the receive light (pane 2, "RXD");
    // lParam switches it on or off. wParam 0 puts lParam's text into pane 0, and 0 there clears it
    // to "" rather than "Ready.". The wParam 7 step expects what the step before it left.
    const Step steps[] = {
        {1, 1, "Ready.", "TXD", ""},
        {1, 0, "Ready.", "", ""},
        {2, 1, "Ready.", "", "RXD"},
        {7, 1, "Ready.", "", "RXD"}, // unknown: no pane changes
        {2, 0, "Ready.", "", ""},
        {0, 5162, "Reading configuration parameters from Q720.", "", ""},
        {0, 0, "", "", ""},
    };
    // The transaction blocks the event loop, so the window must be painted before Notify
    // returns, whatever the message said.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Frame()));
    PaintCounter paints;
    for (QLabel* pane : bar.findChildren<QLabel*>())
        pane->installEventFilter(&paints);
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << s.wParam << "," << s.lParam);
        // Nothing runs the event loop between Notify and the checks, so each counted paint must
        // happen inside Notify itself.
        paints.count = 0;
        // Notify returns 0 for every step, the unknown wParam 7 included.
        EXPECT_EQ(Frame().Notify(WM_COMM_ACTIVITY, s.wParam, s.lParam), 0);
        EXPECT_EQ(bar.PaneText(0), s.pane0);
        EXPECT_EQ(bar.PaneText(1), s.txd);
        EXPECT_EQ(bar.PaneText(2), s.rxd);
        EXPECT_GT(paints.count, 0);
    }
}

// While measure data are read the lights change eight times a cycle: each paints only itself,
// not the window around it.
TEST_F(StatusBarPanes, AMeasureCyclePaintsTheLightsAlone) {
    // ConnectInstrument goes before Start so the frame finds a port and Start of measuring is
    // allowed.
    ConnectInstrument();
    ASSERT_TRUE(Start());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Frame()));
    PaintCounter window;
    PaintCounter txd;
    PaintCounter rxd;
    CountWindowPaints(Frame(), window);
    // The message pane is counted with the window: it is no light, and a cycle must not repaint
    // it.
    Frame().StatusBar().findChild<QLabel*>("pane0")->installEventFilter(&window);
    Frame().StatusBar().findChild<QLabel*>("pane1")->installEventFilter(&txd);
    Frame().StatusBar().findChild<QLabel*>("pane2")->installEventFilter(&rxd);

    // Start reads the System block, then runs the first cycle: at least three exchanges, each
    // turning both lights on and off.
    ASSERT_TRUE(Frame().RunCommand(ID_MEASURE_START));
    ASSERT_TRUE(Frame().IsPolling());
    // Six or more light paints against zero window paints: three exchanges, each switching both
    // lights on and off, give at least 6 per light. Both lights end off.
    EXPECT_EQ(window.count, 0);
    EXPECT_GE(txd.count, 6);
    EXPECT_EQ(rxd.count, txd.count);
    EXPECT_EQ(Frame().StatusBar().PaneText(1), "");
    EXPECT_EQ(Frame().StatusBar().PaneText(2), "");
}

// A change of a light paints that light alone, as copied with what lies behind it: neither the bar
// nor the window paints under it, and the bar then shows what a whole paint of it shows.
TEST_F(StatusBarPanes, ALightChangePaintsTheLightAloneAndShowsTheSame) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Frame()));
    CMainStatusBar& bar = Frame().StatusBar();
    // Compares the pixels the platform window holds with a fresh render of the same area. Equality
    // means the partial paints left exactly what a whole paint draws.
    const auto showsAsFreshlyPainted = [&] {
        const QRect area(bar.mapTo(&Frame(), QPoint(0, 0)), bar.size());
        const QImage shown =
            Frame()
                .screen()
                ->grabWindow(Frame().winId(), area.x(), area.y(), area.width(), area.height())
                .toImage()
                .convertToFormat(QImage::Format_RGB32);
        return shown == Frame().grab(area).toImage().convertToFormat(QImage::Format_RGB32);
    };
    PaintCounter behind;
    PaintCounter lights;
    // behind counts paints of the frame and the bar themselves, not of their other children.
    Frame().installEventFilter(&behind);
    bar.installEventFilter(&behind);
    bar.findChild<QLabel*>("pane1")->installEventFilter(&lights);
    bar.findChild<QLabel*>("pane2")->installEventFilter(&lights);

    // The first exchange takes each light's looks from the window, and so does the first after
    // the lights moved or the palette changed (a dark desktop); in between a change copies them.
    const QColor darkWindow(40, 40, 48);
    QPalette dark = Frame().palette();
    dark.setColor(QPalette::Window, darkWindow);
    dark.setColor(QPalette::WindowText, Qt::white);
    // Only "taken" has no action (nullptr), and only there are paint counts checked. "started",
    // "narrower" and "dark" each run events first, and their first exchange takes the lights'
    // looks from the window, which may paint behind them.
    const std::pair<const char*, std::function<void()>> situations[] = {
        {"started", [] {}},
        {"taken", nullptr},
        {"narrower", [this] { Frame().resize(Frame().width() - 60, Frame().height()); }},
        {"dark", [&] { Frame().setPalette(dark); }},
    };
    // Transmit on and off, then receive on and off.
    const std::pair<uintptr_t, intptr_t> exchange[] = {{1, 1}, {1, 0}, {2, 1}, {2, 0}};
    for (const auto& [situation, bringAbout] : situations) {
        if (bringAbout) {
            bringAbout();
            QCoreApplication::processEvents();
        }
        for (const auto& [light, on] : exchange) {
            SCOPED_TRACE(testing::Message() << situation << ": " << light << "," << on);
            behind.count = 0;
            lights.count = 0;
            Frame().Notify(WM_COMM_ACTIVITY, light, on);
            // In "taken" the looks are already held, so each change paints exactly one light and
            // nothing behind it.
            if (!bringAbout) {
                EXPECT_EQ(lights.count, 1);
                EXPECT_EQ(behind.count, 0);
            }
            EXPECT_TRUE(showsAsFreshlyPainted());
        }
    }
    // A whole paint copies the looks too: the dark ones show in the lights that went out.
    for (const char* name : {"pane1", "pane2"}) {
        // After the dark situation both lights end off, so the centre pixel of each must show the
        // dark window colour.
        const QPoint centre = bar.findChild<QLabel*>(name)->mapTo(
            &Frame(), bar.findChild<QLabel*>(name)->rect().center());
        EXPECT_EQ(Frame()
                      .screen()
                      ->grabWindow(Frame().winId(), centre.x(), centre.y(), 1, 1)
                      .toImage()
                      .pixelColor(0, 0),
                  darkWindow)
            << name;
    }
}

// Under X11 the server shows a change of a light at once from the looks it keeps, with no paint
// and no round trip; the window's own paint follows with the event loop and shows the same. Also
// where the bar moved within the window (it gets no move of its own). The test runs itself on a
// virtual X server.
TEST(StatusBarPanesUnderX11, ALightChangeIsShownByTheServerAtOnce) {
    // Outside xcb this process is the parent: it runs only this test on a virtual X server and
    // returns. The child's platform is xcb, so it goes on below.
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        if (!VirtualX11Installed())
            GTEST_SKIP() << "no X server to test with: install Debian's xvfb package";
        RunOnVirtualX11(
            QStringLiteral("StatusBarPanesUnderX11.ALightChangeIsShownByTheServerAtOnce"));
        return;
    }
    // A bare window with the status bar alone, without the program fixture.
    QMainWindow window;
    auto* bar = new CMainStatusBar;
    window.setStatusBar(bar);
    window.resize(400, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QCoreApplication::processEvents();
    QLabel* txd = bar->findChild<QLabel*>("pane1");
    PaintCounter paints;
    txd->installEventFilter(&paints);
    const auto area = [&] { return QRect(txd->mapTo(&window, QPoint(0, 0)), txd->size()); };
    const auto onServer = [&] {
        const QRect at = area();
        return window.screen()
            ->grabWindow(window.winId(), at.x(), at.y(), at.width(), at.height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    };
    const auto painted = [&] {
        return window.grab(area()).toImage().convertToFormat(QImage::Format_RGB32);
    };
    // The transmit light rendered while off, the reference for every off state below.
    const QImage unlit = painted();
    bar->SetTransmit(true); // takes the looks
    bar->SetTransmit(false);
    QCoreApplication::processEvents();

    const std::pair<const char*, std::function<void()>> situations[] = {
        {"taken", [] {}},
        {"bar moved down", [&] { window.resize(window.width(), window.height() + 80); }},
    };
    for (const auto& [situation, bringAbout] : situations) {
        SCOPED_TRACE(situation);
        bringAbout();
        // Gives the resize time to reach the server before the precondition check.
        QTest::qWait(50);
        ASSERT_EQ(onServer(), unlit);
        for (const bool on : {true, false}) {
            paints.count = 0;
            bar->SetTransmit(on);
            // Grabbed right after the change, before any event processing: it shows what the
            // server drew by itself.
            const QImage atOnce = onServer();
            // Zero paints confirm the change on screen came from the server, not from a Qt paint.
            EXPECT_EQ(paints.count, 0) << on;
            // The backing store follows once the event loop runs.
            EXPECT_TRUE(QTest::qWaitFor([&paints] { return paints.count > 0; }, 5000)) << on;
            // Once the window's own paint has run, its render must match what the server showed at
            // once, and the server must still show it.
            EXPECT_EQ(atOnce, painted()) << on;
            EXPECT_EQ(onServer(), atOnce) << on;
            // An on light must differ from the unlit picture and an off light must equal it.
            EXPECT_EQ(atOnce == unlit, !on);
        }
        // Out again before the event loop runs, as after each exchange: the window's backing
        // store already holds that, and nothing paints.
        paints.count = 0;
        bar->SetTransmit(true);
        bar->SetTransmit(false);
        // Gives the event loop time to paint anything still pending; nothing may paint, and the
        // server and the backing store must both show the light off.
        QTest::qWait(100);
        EXPECT_EQ(paints.count, 0);
        EXPECT_EQ(onServer(), unlit);
        EXPECT_EQ(painted(), unlit);
    }
}

// A window that closes over the main window leaves its picture there until the event loop paints
// it over; an exchange that follows at once blocks that loop, so its first change of the lights
// paints the whole window, once.
TEST_F(StatusBarPanes, AClosedWindowIsPaintedOverAtTheNextExchangeOnce) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Frame()));
    PaintCounter window;
    CountWindowPaints(Frame(), window);

    // The box is a child of the frame, while the menu is a top-level popup; both must leave the
    // frame to be painted over.
    QMessageBox box(QMessageBox::Question, "Confirmation", "Sure ?",
                    QMessageBox::Yes | QMessageBox::No, &Frame());
    QMenu menu;
    menu.addAction("Start");
    for (QWidget* closing : std::initializer_list<QWidget*>{&box, &menu}) {
        SCOPED_TRACE(closing->metaObject()->className());
        closing->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(closing));
        closing->hide();
        window.count = 0;
        Frame().Notify(WM_COMM_ACTIVITY, 1, 1);
        // The first light change after a window closed over the frame must repaint the frame's
        // parts.
        EXPECT_GT(window.count, 0);
        window.count = 0;
        Frame().Notify(WM_COMM_ACTIVITY, 1, 0);
        Frame().Notify(WM_COMM_ACTIVITY, 2, 1);
        Frame().Notify(WM_COMM_ACTIVITY, 2, 0);
        // The three changes that follow in the same exchange paint nothing more, so the window is
        // painted once.
        EXPECT_EQ(window.count, 0);
    }
}

namespace {

// port leads to ConnectInstrument, and the two code flags store the matching service code. enabled
// lines up with the ids array in the test below.
struct EnablingCase {
    const char* name;
    bool polling;
    bool port;
    bool serialCode;
    bool calibrationCode;
    // About Q720, Read, Write, Start, Stop, Interface, Serial Number, Calibration
    std::array<bool, 8> enabled;
};

// Without a port only Interface is allowed, even with both codes stored. Idle with a port allows
// About, Read, Write and Start, but not Stop. Each service command also needs its own code. While
// polling, only About Q720 and Stop are allowed.
const EnablingCase kEnablingCases[] = {
    {"IdleNoPort", false, false, true, true, {0, 0, 0, 0, 0, 1, 0, 0}},
    {"IdleWithPort", false, true, false, false, {1, 1, 1, 1, 0, 1, 0, 0}},
    {"IdleWithPortAndCodes", false, true, true, true, {1, 1, 1, 1, 0, 1, 1, 1}},
    {"IdleWithPortSerialCodeOnly", false, true, true, false, {1, 1, 1, 1, 0, 1, 1, 0}},
    {"IdleWithPortCalibrationCodeOnly", false, true, false, true, {1, 1, 1, 1, 0, 1, 0, 1}},
    {"PollingWithPortAndCodes", true, true, true, true, {1, 0, 0, 0, 1, 0, 0, 0}},
};

// Failure messages name the case, not its bytes.
void PrintTo(const EnablingCase& c, std::ostream* os) {
    *os << c.name;
}

class CommandEnabling : public AppTest, public ::testing::WithParamInterface<EnablingCase> {};

} // namespace

TEST_P(CommandEnabling, FollowsPollingPortAndServiceCodes) {
    const EnablingCase& c = GetParam();
    if (c.port)
        ConnectInstrument();
    if (c.serialCode)
        Set("Service", "PW-SerialNumber", "5550193827004");
    if (c.calibrationCode)
        Set("Service", "PW-Calibration", "5550284716004");
    ASSERT_TRUE(Start());
    // Polling is set directly after Start, so no real measuring runs.
    Frame().SetPolling(c.polling);
    // Refreshes the actions' enabled and checked states from the rules; the isEnabled checks below
    // depend on it.
    Frame().UpdateCommandUI();

    const int ids[] = {
        ID_ABOUT_Q720,   ID_READ_PARAMETERS,    ID_WRITE_PARAMETERS,      ID_MEASURE_START,
        ID_MEASURE_STOP, ID_SETTINGS_INTERFACE, ID_SERVICE_SERIAL_NUMBER, ID_SERVICE_CALIBRATION};
    for (size_t i = 0; i < std::size(ids); ++i) {
        SCOPED_TRACE(ids[i]);
        // CommandAllowed is the rule alone, whether or not the command has a handler.
        EXPECT_EQ(Frame().CommandAllowed(ids[i]), c.enabled[i]);
    }
    // Commands that have their handler show the rule on their menu entry and button.
    for (int id : {ID_READ_PARAMETERS, ID_WRITE_PARAMETERS, ID_SETTINGS_INTERFACE})
        EXPECT_EQ(Frame().Action(id)->isEnabled(), Frame().CommandAllowed(id)) << id;
    // Display Interval is enabled in every case, and Parameter Protection is allowed in none of
    // them.
    EXPECT_TRUE(Frame().Action(ID_SETTINGS_DISPLAY_INTERVAL)->isEnabled());
    EXPECT_FALSE(Frame().CommandAllowed(ID_CONFIG_PROTECTION));
}

INSTANTIATE_TEST_SUITE_P(, CommandEnabling, ::testing::ValuesIn(kEnablingCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CommandHandlers, CommandWithoutHandlerIsDisabled) {
    ASSERT_TRUE(Start());
    // An empty handler leaves the command allowed but its action disabled, so CommandAllowed and
    // isEnabled differ here.
    Frame().SetCommandHandler(ID_FILE_PRINT, {});
    Frame().UpdateCommandUI();
    EXPECT_TRUE(Frame().CommandAllowed(ID_FILE_PRINT));
    EXPECT_FALSE(Frame().Action(ID_FILE_PRINT)->isEnabled());
    int runs = 0;
    Frame().SetCommandHandler(ID_FILE_PRINT, [&runs] { ++runs; });
    Frame().UpdateCommandUI();
    EXPECT_TRUE(Frame().Action(ID_FILE_PRINT)->isEnabled());
    // With a handler set, triggering the action runs it exactly once.
    Frame().Action(ID_FILE_PRINT)->trigger();
    EXPECT_EQ(runs, 1);
}

namespace {
class ServiceKeys : public AppTest, public ::testing::WithParamInterface<bool> {};
} // namespace

TEST_P(ServiceKeys, WorkOnlyWithTheMatchingCode) {
    const bool codePresent = GetParam();
    ConnectInstrument();
    // In the NoCode case the serial-number code is empty, and the calibration code carries one
    // extra trailing character, so it is present in the store but does not match.
    Set("Service", "PW-SerialNumber", codePresent ? "5550193827004" : "");
    Set("Service", "PW-Calibration", codePresent ? "5550284716004" : "5550284716004x");
    ASSERT_TRUE(Start());
    int serialNumber = 0, calibration = 0;
    Frame().SetCommandHandler(ID_SERVICE_SERIAL_NUMBER, [&] { ++serialNumber; });
    Frame().SetCommandHandler(ID_SERVICE_CALIBRATION, [&] { ++calibration; });
    Frame().UpdateCommandUI();
    // The shortcuts reach the frame only once it is the active window.
    QApplication::setActiveWindow(&Frame());
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Frame()));

    // Ctrl+Shift+N runs Serial Number and Ctrl+Shift+K runs Calibration, judging by the counters
    // below. Each runs its handler only when its code is present.
    QTest::keyClick(&Frame(), Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(&Frame(), Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(serialNumber, codePresent ? 1 : 0);
    EXPECT_EQ(calibration, codePresent ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(, ServiceKeys, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "CodePresent" : "NoCode"; });

TEST(WindowOnTheDesktop, ClampKeepsTheWindowWithinTheDesktopAndItsTitleBarOnIt) {
    struct Case {
        const char* what;
        int left, top, right, bottom;
        int wantLeft, wantTop, wantRight, wantBottom;
    };
    // kBig lies close to INT_MAX, so right - left in the "extreme edges" case does not fit in an
    // int. The expected result shows the clamp still gives a sane window.
    constexpr int kBig = 2'147'483'000;
    // Desktop 1024 x 768, icons 32, title bar 20.
    const Case cases[] = {
        {"fits", 120, 60, 820, 560, 120, 60, 820, 560},
        {"beyond the right edge", 5000, 30, 5600, 430, 992, 30, 1592, 430},
        {"beyond the bottom edge", 10, 3000, 610, 3400, 10, 736, 610, 1136},
        {"exactly at the limit", 992, 736, 1400, 1000, 992, 736, 1400, 1000},
        {"far right, right edge far away", 100000, 100, 100600, 400, 992, 100, 1592, 400},
        {"larger than the desktop", 0, 0, 100000, 100000, 0, 20, 1024, 788},
        {"above and left of the desktop", -2000, -1500, -1400, -1100, -568, 20, 32, 420},
        {"title bar above the desktop", 100, 5, 500, 305, 100, 20, 500, 320},
        {"extreme edges", -kBig, -kBig, kBig, kBig, -992, 20, 32, 788},
        {"inverted: not applied", 500, 400, 100, 50, 500, 400, 100, 50},
        {"empty: not applied", 100, 100, 100, 300, 100, 100, 100, 300},
    };
    for (const Case& c : cases) {
        WindowPlacement p;
        p.left = c.left;
        p.top = c.top;
        p.right = c.right;
        p.bottom = c.bottom;
        // The arguments are the desktop, the icon size, and 20 as the title bar's height.
        const WindowPlacement q = ClampPlacement(p, QRect(0, 0, 1024, 768), QSize(32, 32), 20);
        EXPECT_EQ((std::array{q.left, q.top, q.right, q.bottom}),
                  (std::array{c.wantLeft, c.wantTop, c.wantRight, c.wantBottom}))
            << c.what;
    }
}

namespace {
// Writes a placement the way the frame stores it under "Main Window Placement". showCmd defaults
// to 1, which the close test below shows is what a normal window stores.
void StorePlacement(AppSettings& s, int left, int top, int right, int bottom, int showCmd = 1) {
    const std::pair<const char*, int> keys[] = {{"wp.flags", 0},     {"wp.showCmd", showCmd},
                                                {"wp.left", left},   {"wp.top", top},
                                                {"wp.right", right}, {"wp.bottom", bottom}};
    for (const auto& [key, value] : keys)
        s.SetValue("Main Window Placement", key, value);
}
} // namespace

TEST_F(StoredPlacement, StoredPlacementIsRestoredAtFirstShowing) {
    StorePlacement(*settings, 120, 60, 820, 560);
    ASSERT_TRUE(Start());
    // Right and bottom are exclusive: 820 - 120 = 700 wide and 560 - 60 = 500 high.
    EXPECT_EQ(Frame().geometry(), QRect(120, 60, 700, 500));
    EXPECT_FALSE(Frame().isMaximized());
}

TEST_F(StoredPlacement, DamagedPlacementOpensAUsableWindowOnTheDesktop) {
    struct Case {
        const char* what;
        int left, top, right, bottom;
    };
    const Case cases[] = {
        {"beyond the desktop", 5000, 5000, 5400, 5300},
        {"huge", 100000, 100000, 100600, 100400},
        {"larger than the desktop", 0, 0, 40000, 30000},
        {"negative", -3000, -2000, -2400, -1600},
        {"inverted", 700, 500, 100, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StorePlacement(*settings, c.left, c.top, c.right, c.bottom);
        ASSERT_TRUE(Start());
        // The desktop and icon size the frame clamped with, so the checks hold on any test screen.
        const QRect desktop = Frame().PlacementScreen();
        const QSize icon = Frame().PlacementIconSize();
        const QRect window = Frame().geometry();
        EXPECT_LE(window.width(), desktop.width());
        EXPECT_LE(window.height(), desktop.height());
        EXPECT_GE(window.top(), desktop.top());
        // The title bar is taken as a strip one icon high. At least an icon's width and height of
        // it must lie on the desktop, so the user can still grab it.
        const QRect titleBar(window.left(), window.top(), window.width(), icon.height());
        const QRect seen = titleBar.intersected(desktop);
        EXPECT_GE(seen.width(), icon.width()) << "title bar on the desktop";
        EXPECT_GE(seen.height(), icon.height());
        // The window still ends as asked.
        ASSERT_TRUE(Frame().RunCommand(ID_APP_EXIT));
        EXPECT_FALSE(Frame().isVisible());
        // Tears the program down, so the next Start reads the next stored placement afresh.
        app->ExitInstance();
        app.reset();
    }
}

TEST_F(StoredPlacement, StoredMaximizedWindowOpensMaximized) {
    StorePlacement(*settings, 100, 100, 500, 400, WindowPlacement::ShowMaximized);
    ASSERT_TRUE(Start());
    EXPECT_TRUE(Frame().isMaximized());
    // The normal geometry behind the maximized window keeps the stored 400 x 300.
    EXPECT_EQ(Frame().normalGeometry(), QRect(100, 100, 400, 300));
}

TEST_F(StoredPlacement, IncompletePlacementIsIgnored) {
    StorePlacement(*settings, 120, 60, 820, 560);
    // With wp.bottom gone the whole placement is ignored, but the window still shows.
    settings->Remove("Main Window Placement", "wp.bottom");
    ASSERT_TRUE(Start());
    EXPECT_NE(Frame().geometry(), QRect(120, 60, 700, 500));
    EXPECT_TRUE(Frame().isVisible());
}

TEST_F(StoredPlacement, PlacementIsSavedOnEveryCloseRequestAndReadBack) {
    ASSERT_TRUE(Start());
    // At 200,150 with size 640 x 400, the stored right is 840 and the bottom 550.
    Frame().setGeometry(200, 150, 640, 400);
    // The edit makes the document modified, so closing asks to save. Cancel refuses the close, yet
    // the placement must already be saved, which is why saving happens on every close request.
    EditParameter();
    messages.Expect(BoxAnswer::Cancel); // "Save changes to NoName?"
    EXPECT_FALSE(Frame().close());
    EXPECT_TRUE(Frame().isVisible());

    // The minimized and maximized positions are stored as -1.
    const std::pair<const char*, int> expected[] = {{"wp.flags", 0},
                                                    {"wp.showCmd", 1},
                                                    {"wp.left", 200},
                                                    {"wp.top", 150},
                                                    {"wp.right", 840},
                                                    {"wp.bottom", 550},
                                                    {"wp.ptMinPosition.x", -1},
                                                    {"wp.ptMinPosition.y", -1},
                                                    {"wp.ptMaxPosition.x", -1},
                                                    {"wp.ptMaxPosition.y", -1}};
    for (const auto& [key, value] : expected)
        EXPECT_EQ(Stored("Main Window Placement", key).toInt(), value) << key;
    // ReadPlacement must read back what the close request stored.
    const std::optional<WindowPlacement> back = ReadPlacement(*settings);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->left, 200);
    EXPECT_EQ(back->bottom, 550);
}

TEST_F(MeasureTimer, MeasureMessagesDriveTheOneShotTimer) {
    ASSERT_TRUE(Start());
    std::vector<int> hints;
    int cycles = 0;
    // Both hooks are replaced, so no real exchange runs; the test records only the view hints and
    // the cycle starts.
    Frame().updateViews = [&hints](int hint) { hints.push_back(hint); };
    Frame().runMeasureCycle = [&cycles] { ++cycles; };
    app->m_displayInterval = 5;
    Frame().SetPolling(true);

    // The frame's registered timers show the measure timer come and go without a race.
    const auto timerIds = [this] {
        QList<int> ids;
        for (const auto& t : QAbstractEventDispatcher::instance()->registeredTimers(&Frame()))
            ids.append(t.timerId);
        return ids;
    };
    const QList<int> before = timerIds();

    EXPECT_EQ(Frame().Notify(WM_MEASURE_DONE, 0, 0), 0);
    QList<int> started = timerIds();
    started.removeIf([&before](int id) { return before.contains(id); });
    // WM_MEASURE_DONE starts exactly one new timer on the frame.
    ASSERT_EQ(started.size(), 1);
    // Waits up to 10 s for the timer to start a cycle.
    EXPECT_TRUE(QTest::qWaitFor([&cycles] { return cycles > 0; }, 10000));
    EXPECT_EQ(cycles, 1); // one tick, then the timer is dead until the next cycle ends
    EXPECT_FALSE(timerIds().contains(started[0]));
    // Finishing a cycle sends hint 1 to the views.
    EXPECT_EQ(hints, std::vector<int>{1});

    // WM_MEASURE_FAILED ends polling and sends hint 2.
    EXPECT_EQ(Frame().Notify(WM_MEASURE_FAILED, 0, 0), 0);
    EXPECT_FALSE(Frame().IsPolling());
    EXPECT_EQ(hints, (std::vector<int>{1, 2}));
}

TEST_F(MenusAndToolbar, ViewCommandsShowAndHideTheBars) {
    ASSERT_TRUE(Start());
    // Sets the check marks from the bars' current visibility before the first check.
    Frame().UpdateCommandUI();
    EXPECT_TRUE(Frame().Action(ID_VIEW_TOOLBAR)->isChecked());
    ASSERT_TRUE(Frame().RunCommand(ID_VIEW_TOOLBAR));
    EXPECT_FALSE(Frame().ToolBar().isVisible());
    EXPECT_FALSE(Frame().Action(ID_VIEW_TOOLBAR)->isChecked());
    ASSERT_TRUE(Frame().RunCommand(ID_VIEW_STATUS_BAR));
    EXPECT_FALSE(Frame().StatusBar().isVisible());
    EXPECT_FALSE(Frame().Action(ID_VIEW_STATUS_BAR)->isChecked());
    ASSERT_TRUE(Frame().RunCommand(ID_VIEW_TOOLBAR));
    EXPECT_TRUE(Frame().ToolBar().isVisible());
}

// At the window's default size every command prompt stands whole in the message pane, with the
// usual font and with a larger one, and also while the note of a read's differences shows (the
// test screen is too narrow for the larger font with the note).
TEST_F(StatusBarPanes, EveryPromptFitsAtTheDefaultWidth) {
    const QFont usual = QApplication::font();
    // 0 points means the usual application font.
    for (int points : {0, 12}) {
        for (bool note : {false, true}) {
            // Skips the larger font with the note, the one pairing the test screen is too narrow
            // for.
            if (points && note)
                continue;
            SCOPED_TRACE(testing::Message() << points << (note ? " with note" : ""));
            if (points) {
                QFont larger = usual;
                larger.setPointSize(points);
                // The font is set before Start, so the frame is built and laid out with it.
                QApplication::setFont(larger);
            }
            ASSERT_TRUE(Start());
            if (note)
                Frame().StatusBar().SetNote(
                    QStringLiteral("The read changed 12 parameters - see View > Differences"));
            const auto* pane = Frame().StatusBar().findChild<QLabel*>(QStringLiteral("pane0"));
            ASSERT_NE(pane, nullptr);
            for (const CommandRow& row : CommandTable()) {
                const QString prompt = LoadText(row.id);
                QStatusTipEvent tip(prompt);
                QApplication::sendEvent(&Frame(), &tip);
                // Lets the pane's layout catch up with the new text before it is measured.
                QApplication::processEvents();
                // The usable width is the contents width minus the label's indent; the prompt's
                // advance must fit in it.
                const int room = pane->contentsRect().width() - pane->indent();
                EXPECT_GE(room, pane->fontMetrics().horizontalAdvance(pane->text()))
                    << prompt.toStdString();
            }
            EXPECT_EQ(Frame().StatusBar().Note()->isVisible(), note);
            // Tears the program down, so the next pass builds a new frame with its font.
            app->ExitInstance();
            app.reset();
        }
    }
    // Restores the application font for the tests that follow.
    QApplication::setFont(usual);
}

// The room kept for the prompts is that of the widest one laid out, in any font, also where
// kerning makes the widest by its letters narrower than another.
TEST_F(StatusBarPanes, TheWidestTextIsTheWidestLaidOut) {
    ASSERT_TRUE(Start());
    QList<QString> texts;
    for (const CommandRow& row : CommandTable())
        texts.push_back(LoadText(row.id));
    const QList<QString> kerned = {
        QStringLiteral("AVAVAVAVAVAVAVAVAVAV To Ty"), QStringLiteral("AVATAR LTYAW VAWAY"),
        QStringLiteral("iiiiiiiiiiiiiiiiiiiiiiiiiiiii"), QStringLiteral("MMMMMMMMMMMMMM")};
    CMainStatusBar& bar = Frame().StatusBar();
    const QFont usual = bar.font();
    // 0 keeps the bar's usual font; the others try small to large sizes.
    for (const int points : {0, 7, 14, 22}) {
        QFont font = usual;
        if (points)
            font.setPointSize(points);
        bar.setFont(font);
        for (const QList<QString>& list : {texts, kerned}) {
            int widest = 0;
            for (const QString& text : list)
                widest = std::max(widest, bar.WidthToShow(text));
            // WidthToShowWidest must equal the largest WidthToShow of any single text in the list.
            EXPECT_EQ(bar.WidthToShowWidest(list), widest) << points << " points";
        }
    }
    // Restores the bar's font.
    bar.setFont(usual);
}

// Resting on a menu item shows its prompt, whether the item is enabled or not.
TEST_F(StatusBarPanes, DisabledMenuItemsShowTheirPromptToo) {
    ASSERT_TRUE(Start());
    // The third menu-bar entry, checked below to be Configuration.
    QMenu* menu = Frame().menuBar()->actions()[2]->menu();
    ASSERT_EQ(menu->title(), "&Configuration");
    // The test needs one enabled and one disabled entry: Limits is allowed, and Protection is
    // allowed in no case above.
    ASSERT_TRUE(Frame().Action(ID_CONFIG_LIMITS)->isEnabled());
    ASSERT_FALSE(Frame().Action(ID_CONFIG_PROTECTION)->isEnabled());
    // The menu must be shown for actionGeometry to give real positions.
    menu->popup(QPoint(0, 0));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    // Sends a synthetic pointer move to the centre of the item's area.
    const auto moveTo = [menu](QAction* action) {
        const QPoint at = menu->actionGeometry(action).center();
        QMouseEvent move(QEvent::MouseMove, at, menu->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(menu, &move);
    };
    QAction* separator = nullptr;
    for (QAction* a : menu->actions())
        if (a->isSeparator())
            separator = a;
    ASSERT_NE(separator, nullptr);

    CMainStatusBar& bar = Frame().StatusBar();
    // Enabled, disabled, and enabled again: each shows its own.
    for (int id :
         {ID_CONFIG_LIMITS, ID_CONFIG_PROTECTION, ID_CONFIG_RELAY_CONTROL, ID_CONFIG_PROTECTION}) {
        moveTo(Frame().Action(id));
        // The expected prompt is the command's text from the string table.
        EXPECT_EQ(bar.PaneText(0), LoadText(StringId(id))) << id;
    }
    // Resting on a separator brings back "Ready.".
    moveTo(separator);
    EXPECT_EQ(bar.PaneText(0), "Ready.");
    moveTo(Frame().Action(ID_CONFIG_PROTECTION));
    // Hiding the menu while an item's prompt shows brings back "Ready.".
    menu->hide();
    EXPECT_EQ(bar.PaneText(0), "Ready.");
}
