/*
 * Tests how dialog units turn into pixels, what the About dialog shows and how it is laid out, and
 * the Display Interval and Interface dialogs, both alone and as opened by the main frame's
 * commands. The AppTest fixture tests first store settings with Set and start the program. They
 * then register a WhenModal handler that acts on the dialog and ends by accepting or rejecting it,
 * and run the command through Frame().RunCommand. Afterwards they check the application's members,
 * the stored settings, and the boxes and beeps the MessageRecorder caught. The handler has to be
 * registered before RunCommand, because running the command is what opens the dialog.
 */
#include "app_fixture.h"

#include "dialogs/about_dialog.h"
#include "dialogs/dialog_units.h"
#include "dialogs/display_interval_dialog.h"
#include "dialogs/interface_dialog.h"
#include "model/string_table.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

using namespace q720;
using namespace q720::test;

// Suites named after the behaviour they check, all on the program fixture.
namespace {
using DisplayIntervalSetting = AppTest;
using InterfaceSetting = AppTest;
} // namespace

// Each font is measured once and kept: what is kept for one font must never answer for another.
TEST(DialogUnits, KeptMeasuresMatchAFreshMeasureOfEachFont) {
    // Each variant differs from the widget's default font in one way only: weight, point size,
    // pixel size or family.
    QWidget widget;
    QFont bold = widget.font();
    bold.setBold(true);
    QFont large = widget.font();
    large.setPointSize(large.pointSize() * 2);
    QFont pixels = widget.font();
    pixels.setPixelSize(23);
    QFont mono(QStringLiteral("DejaVu Sans Mono"));
    mono.setStyleHint(QFont::Monospace);
    // The list ends with the default font again, so a measure kept for the first font must still
    // answer for it after four other fonts have been measured and kept.
    const QFont fonts[] = {widget.font(), bold, large, pixels, mono, widget.font()};
    const QSize units(294, 162);
    // On the first pass each font is measured fresh. On the second pass the kept measures must
    // answer, and both passes must equal a direct QFontMetrics conversion.
    for (int pass = 0; pass < 2; ++pass) {
        for (const QFont& font : fonts) {
            SCOPED_TRACE(font.key().toStdString());
            // Setting the font on the widget makes DialogUnits(widget) compare against the metrics
            // the widget resolves for it.
            widget.setFont(font);
            EXPECT_EQ(DialogUnits(font).Size(units),
                      DialogUnitsToPixels(QFontMetrics(font), units));
            // A widget resolves what the font leaves open from its own.
            EXPECT_EQ(DialogUnits(widget).Size(units),
                      DialogUnitsToPixels(widget.fontMetrics(), units));
        }
    }
    // Doubling the point size must change the pixel size of the same units, so the two sides
    // cannot agree by both ignoring the font.
    EXPECT_NE(DialogUnits(large).Size(units), DialogUnits(widget.font()).Size(units));
}

// The letters' advances added up give the width the letters laid out as one text have, so the
// dialogs keep their sizes, in any family and size at hand.
TEST(DialogUnits, TheLettersAddedUpAreTheLettersLaidOut) {
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    int fonts = 0;
    for (const QString& family :
         {QWidget().font().family(), QStringLiteral("DejaVu Sans"), QStringLiteral("DejaVu Serif"),
          QStringLiteral("DejaVu Sans Mono")})
        for (const bool bold : {false, true})
            for (int pixels = 7; pixels <= 40; ++pixels) {
                QFont font(family);
                font.setBold(bold);
                font.setPixelSize(pixels);
                SCOPED_TRACE(font.key().toStdString());
                const QFontMetrics metrics(font);
                // The sum of the 52 advances divided by 26 is twice the average width, and (x + 1)
                // / 2 halves it with rounding. For example, a total of 364 gives 14, then (14 + 1)
                // / 2 = 7. Four horizontal units must come out as exactly that average.
                const int laidOut = (metrics.horizontalAdvance(letters) / 26 + 1) / 2;
                EXPECT_EQ(DialogUnitsToPixels(metrics, QSize(4, 8)).width(), laidOut);
                ++fonts;
            }
    // 4 families × 2 weights × 34 pixel sizes (7 to 40) = 272, which proves that no loop ran
    // short.
    EXPECT_EQ(fonts, 4 * 2 * 34);
}

TEST(AboutDialog, ShowsNameVersionAndOk) {
    AboutDialog dialog;
    EXPECT_EQ(dialog.windowTitle(), "About");
    QStringList texts;
    int pictures = 0;
    // A label with text counts as a line and a label with a pixmap counts as a picture; one label
    // could count as both.
    for (const QLabel* label : dialog.findChildren<QLabel*>()) {
        if (!label->text().isEmpty())
            texts << label->text();
        pictures += !label->pixmap().isNull();
    }
    EXPECT_EQ(texts, (QStringList{"PC-Software for Tachometer Q720", "Communication Q720 <=> PC",
                                  "Version 1.16 english"}));
    EXPECT_EQ(pictures, 1);
    const auto buttons = dialog.findChildren<QPushButton*>();
    // OK is the only push button in the dialog.
    ASSERT_EQ(buttons.size(), 1);
    EXPECT_EQ(buttons[0]->text(), "OK");
}

TEST(AboutDialog, HasItsSizeInDialogUnitsAndRoomBetweenItsLines) {
    AboutDialog dialog;
    dialog.show();
    const QFontMetrics metrics = dialog.fontMetrics();
    // The dialog's own font converts 210 × 162 dialog units into pixels, so the shown size follows
    // the font rather than being fixed in pixels.
    EXPECT_EQ(dialog.size(), DialogUnitsToPixels(metrics, QSize(210, 162)));
    // The size follows the font: about 52 average characters across, 20 lines down.
    EXPECT_GT(dialog.width(), 45 * metrics.horizontalAdvance(QLatin1Char('x')));
    EXPECT_GE(dialog.height(), 20 * metrics.height());

    QList<const QLabel*> lines;
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        if (!label->text().isEmpty())
            lines << label;
    ASSERT_EQ(lines.size(), 3);
    for (int i = 1; i < lines.size(); ++i) {
        // QRect::bottom() is top + height − 1, so two labels that touch give a gap of 1.
        const int gap = lines[i]->geometry().top() - lines[i - 1]->geometry().bottom();
        // A third of a line height is the least room allowed between neighbouring lines.
        EXPECT_GE(gap, metrics.height() / 3) << "between line " << i << " and " << i + 1;
    }
}

TEST(DisplayIntervalDialog, ListAndValuesMapBothWays) {
    // Intervals in milliseconds paired with their list texts, in list order. 2500 is the standard
    // interval, at index 2.
    const std::pair<int, const char16_t*> items[] = {
        {10000, u"10 seconds"}, {5000, u"5 seconds"},    {2500, u"2\u00BD seconds (standard)"},
        {1000, u"1 second"},    {500, u"\u00BD second"}, {250, u"\u00BC second"},
    };
    DisplayIntervalDialog dialog(2500);
    EXPECT_EQ(dialog.windowTitle(), "Setting  < Display Interval >");
    ASSERT_EQ(dialog.List().count(), 6);
    EXPECT_EQ(dialog.List().currentIndex(), 2);
    // Each index is checked both ways: selecting it gives its interval, and a dialog opened with
    // that interval selects it.
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(dialog.List().itemText(i), QString::fromUtf16(items[i].second));
        dialog.List().setCurrentIndex(i);
        EXPECT_EQ(dialog.Interval(), items[i].first);
        EXPECT_EQ(DisplayIntervalDialog(items[i].first).List().currentIndex(), i);
    }
}

TEST_F(DisplayIntervalSetting, DisplayIntervalNotInTheListOpensWithoutSelectionAndOkStoresZero) {
    // 3000 ms is not one of the six listed intervals.
    Set("Settings", "DisplayInterval", 3000);
    ASSERT_TRUE(Start());
    // −2 is neither a valid index nor the −1 of "no selection", so it also shows that the handler
    // ran.
    int shownIndex = -2;
    WhenModal<DisplayIntervalDialog>([&shownIndex](DisplayIntervalDialog& d) {
        shownIndex = d.List().currentIndex();
        d.accept();
    });
    ASSERT_TRUE(Frame().RunCommand(ID_SETTINGS_DISPLAY_INTERVAL));
    EXPECT_EQ(shownIndex, -1);
    // With nothing selected, OK yields an interval of 0, and the application takes that 0
    // unchanged.
    EXPECT_EQ(app->m_displayInterval, 0);
}

TEST_F(DisplayIntervalSetting, DisplayIntervalChosenIsStoredAtExit) {
    ASSERT_TRUE(Start());
    WhenModal<DisplayIntervalDialog>([](DisplayIntervalDialog& d) {
        d.List().setCurrentIndex(4); // "½ second"
        d.accept();
    });
    ASSERT_TRUE(Frame().RunCommand(ID_SETTINGS_DISPLAY_INTERVAL));
    EXPECT_EQ(app->m_displayInterval, 500);
    // The value is read back from the settings after the program has exited, so it must be written
    // by then.
    EXPECT_EQ(StoredAfterExit("Settings", "DisplayInterval").toInt(), 500);
}

TEST_F(InterfaceSetting, InterfaceDialogListsNoInterfaceAndNineComPorts) {
    ASSERT_TRUE(Start());
    // Interface number 2, with a lookup from number to device taken from the settings.
    InterfaceDialog dialog(2, [this](int n) { return settings->PortDevice(n); });
    EXPECT_EQ(dialog.windowTitle(), "Setting  < Interface >");
    ASSERT_EQ(dialog.PortList().count(), 10);
    EXPECT_EQ(dialog.PortList().itemText(0), "No Interface");
    EXPECT_EQ(dialog.PortList().itemText(9), "Serial Interface COM9");
    // The list index equals the interface number: index 0 is No Interface and index n is COMn.
    EXPECT_EQ(dialog.PortList().currentIndex(), 2);
    // The device behind the chosen number; the default until the user picks another.
    ASSERT_NE(dialog.DeviceList(), nullptr);
    // Number n defaults to /dev/ttyS(n−1): 2 gives /dev/ttyS1, and 5 gives /dev/ttyS4 further
    // down.
    EXPECT_EQ(dialog.DeviceList()->currentText(), "/dev/ttyS1");
    // The device for number 4 is stored before 4 is selected, so the dialog looks it up on
    // selection, not at construction.
    settings->SetPortDevice(4, "/dev/ttyUSB0");
    dialog.PortList().setCurrentIndex(4);
    EXPECT_EQ(dialog.DeviceList()->currentText(), "/dev/ttyUSB0");
    // The surrounding spaces are trimmed from Choice().device.
    dialog.DeviceList()->setEditText(" /dev/ttyACM0 ");
    EXPECT_EQ(dialog.Choice().portNumber, 4);
    EXPECT_EQ(dialog.Choice().device, "/dev/ttyACM0");
    // A device typed for one number stays with it while the user looks at another.
    dialog.PortList().setCurrentIndex(5);
    EXPECT_EQ(dialog.Choice().device, "/dev/ttyS4");
    dialog.PortList().setCurrentIndex(4);
    EXPECT_EQ(dialog.DeviceList()->currentText(), "/dev/ttyACM0");
    dialog.PortList().setCurrentIndex(0);
    // No Interface disables the device list and makes Choice() carry an empty device.
    EXPECT_FALSE(dialog.DeviceList()->isEnabled());
    EXPECT_EQ(dialog.Choice().portNumber, 0);
    EXPECT_EQ(dialog.Choice().device, QString());
}

TEST_F(InterfaceSetting, InterfaceThatDoesNotExistKeepsTheDialogOpenWithNoPort) {
    // After ConnectInstrument and Start, interface 1 is open; the m_commPort check at the end
    // relies on that.
    ConnectInstrument();
    ASSERT_TRUE(Start());
    ASSERT_TRUE(app->IsPortOpen());
    const QString missing = dir.Path("no-such-device");
    settings->SetPortDevice(3, missing);
    bool stayedOpen = false;
    // Accepting with a missing device shows one error box and leaves the dialog visible without an
    // Accepted result. Rejecting it afterwards then closes it as Cancel.
    WhenModal<InterfaceDialog>([this, &stayedOpen](InterfaceDialog& d) {
        d.PortList().setCurrentIndex(3);
        messages.Expect(BoxAnswer::Ok);
        d.accept();
        stayedOpen = d.isVisible() && d.result() != QDialog::Accepted;
        d.reject();
    });
    ASSERT_TRUE(Frame().RunCommand(ID_SETTINGS_INTERFACE));

    EXPECT_TRUE(stayedOpen);
    ASSERT_EQ(messages.Boxes().size(), 1u);
    EXPECT_EQ(messages.Boxes()[0].owner, BoxOwner::MainWindow);
    // The box becomes one line: caption, colon, message, then a second line naming the device and
    // the reason it failed.
    EXPECT_EQ(messages.Lines(), std::vector<QString>{"Error Message  < Interface >: The serial "
                                                     "Interface Com3 is not available !\n" +
                                                     missing + ": the device does not exist"});
    EXPECT_EQ(messages.Beeps(), std::vector<BeepKind>{BeepKind::Error});
    // The failed attempt closed the port that was open, but the number stays 1 because the dialog
    // was cancelled.
    EXPECT_FALSE(app->IsPortOpen());
    EXPECT_EQ(app->m_commPort, 1) << "Cancel keeps the interface number";
}

TEST(InterfaceDialog, OffersTheExtraAnswerTimeOfALineWithLatency) {
    // An empty lookup is passed; only the answer-delay spin box is checked here.
    InterfaceDialog dialog(1, {});
    QSpinBox& delay = dialog.AnswerDelay();
    EXPECT_EQ(delay.value(), 0); // a direct line
    EXPECT_EQ(delay.minimum(), 0);
    EXPECT_EQ(delay.maximum(), 5000);
    bool labelled = false;
    // The label must be the spin box's buddy and carry the string resource's text.
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        labelled |= label->buddy() == &delay && label->text() == LoadText(IDS_ANSWER_DELAY_LABEL);
    EXPECT_TRUE(labelled);
    dialog.SetAnswerDelay(250);
    EXPECT_EQ(dialog.Choice().answerDelayMs, 250);
    dialog.SetAnswerDelay(99999); // a stored value beyond the range shows as the largest
    EXPECT_EQ(dialog.Choice().answerDelayMs, 5000);
}

TEST_F(InterfaceSetting, AnswerDelayIsShownStoredAndUsed) {
    ConnectInstrument();
    Set("Settings", "AnswerDelay", 150);
    ASSERT_TRUE(Start());
    // The stored AnswerDelay reaches the seams at start, as an unsigned value.
    EXPECT_EQ(app->Seams().answerDelayMs, 150u);
    int shown = -1;
    // The first run changes the value and then cancels, so the 300 must not reach the application.
    WhenModal<InterfaceDialog>([&shown](InterfaceDialog& d) {
        shown = d.AnswerDelay().value();
        d.AnswerDelay().setValue(300);
        d.reject();
    });
    ASSERT_TRUE(Frame().RunCommand(ID_SETTINGS_INTERFACE));
    EXPECT_EQ(shown, 150);
    EXPECT_EQ(app->Seams().answerDelayMs, 150u) << "Cancel keeps it";

    // The second run accepts 300. The seams take it at once and it is stored without waiting for
    // exit.
    WhenModal<InterfaceDialog>([](InterfaceDialog& d) {
        d.AnswerDelay().setValue(300);
        d.accept();
    });
    ASSERT_TRUE(Frame().RunCommand(ID_SETTINGS_INTERFACE));
    EXPECT_EQ(app->Seams().answerDelayMs, 300u);
    EXPECT_EQ(Stored("Settings", "AnswerDelay").toInt(), 300);
    EXPECT_TRUE(app->IsPortOpen()) << "the interface in use stays open";
}

TEST_F(InterfaceSetting, InterfaceInUseIsNotReopened) {
    ConnectInstrument();
    ASSERT_TRUE(Start());
    // Were the port reopened, it would now fail.
    settings->SetPortDevice(1, dir.Path("no-such-device"));
    // Accepting number 1 unchanged must leave the open port alone; a reopen would now fail on the
    // missing device.
    WhenModal<InterfaceDialog>([](InterfaceDialog& d) { d.accept(); });
    ASSERT_TRUE(Frame().RunCommand(ID_SETTINGS_INTERFACE));
    EXPECT_TRUE(app->IsPortOpen());
    EXPECT_EQ(app->m_commPort, 1);
}

TEST_F(InterfaceSetting, NoInterfaceClosesThePort) {
    ConnectInstrument();
    ASSERT_TRUE(Start());
    WhenModal<InterfaceDialog>([](InterfaceDialog& d) {
        d.PortList().setCurrentIndex(0);
        d.accept();
    });
    ASSERT_TRUE(Frame().RunCommand(ID_SETTINGS_INTERFACE));
    EXPECT_FALSE(app->IsPortOpen());
    EXPECT_EQ(app->m_commPort, 0);
    // UpdateCommandUI refreshes the actions' enabled states; with no port open, Read Parameters is
    // disabled.
    Frame().UpdateCommandUI();
    EXPECT_FALSE(Frame().Action(ID_READ_PARAMETERS)->isEnabled());
}

TEST_F(InterfaceSetting, InterfaceWithAnotherDeviceOpensItAndRemembersIt) {
    ConnectInstrument();
    // The program starts with No Interface, so the port is closed before the dialog opens.
    Set("Settings", "CommPort", 0);
    ASSERT_TRUE(Start());
    ASSERT_FALSE(app->IsPortOpen());
    const QString device = instrument->DevicePath();
    WhenModal<InterfaceDialog>([device](InterfaceDialog& d) {
        d.PortList().setCurrentIndex(2);
        d.DeviceList()->setEditText(device); // typed or picked from the list
        d.accept();
    });
    ASSERT_TRUE(Frame().RunCommand(ID_SETTINGS_INTERFACE));
    EXPECT_TRUE(app->IsPortOpen());
    EXPECT_EQ(app->Port().Path(), device);
    EXPECT_EQ(app->m_commPort, 2);
    // A device that opened successfully is remembered for number 2.
    EXPECT_EQ(settings->PortDevice(2), device);
}

TEST_F(InterfaceSetting, InterfaceDeviceThatFailsIsNotRemembered) {
    ASSERT_TRUE(Start());
    const QString missing = dir.Path("no-such-device");
    WhenModal<InterfaceDialog>([this, missing](InterfaceDialog& d) {
        d.PortList().setCurrentIndex(2);
        d.DeviceList()->setEditText(missing);
        messages.Expect(BoxAnswer::Ok);
        // The missing device makes the accept fail with one box and keeps the dialog open; reject
        // then cancels it.
        d.accept();
        d.reject();
    });
    ASSERT_TRUE(Frame().RunCommand(ID_SETTINGS_INTERFACE));
    EXPECT_EQ(messages.Boxes().size(), 1u);
    EXPECT_EQ(app->m_commPort, 0);
    // Number 2's device is still its default /dev/ttyS1, so a device that failed is not saved.
    EXPECT_EQ(settings->PortDevice(2), "/dev/ttyS1");
}

// A run with the simulated instrument shows it as the interface in use; keeping it changes
// nothing, and choosing another interface still works.
TEST_F(InterfaceSetting, SimulatedInstrumentIsShownAsTheInterfaceInUse) {
    Set("Settings", "CommPort", 2);
    StartupOptions options;
    options.simulate = true;
    options.simulateOptions = "no-pace";
    ASSERT_TRUE(Start(options));
    // The port runs on the simulated device's path, which the dialog must show instead of number
    // 2's device.
    const QString simulated = app->SimulatedDevice();
    ASSERT_FALSE(simulated.isEmpty());
    ASSERT_EQ(app->Port().Path(), simulated);

    // The first run keeps the interface and the second chooses No Interface. The second run relies
    // on the port still being open after the first.
    for (bool keep : {true, false}) {
        SCOPED_TRACE(keep ? "kept" : "No Interface chosen");
        QString shown, device;
        bool deviceEditable = true;
        WhenModal<InterfaceDialog>([&](InterfaceDialog& d) {
            shown = d.PortList().currentText();
            device = d.DeviceList()->currentText();
            deviceEditable = d.DeviceList()->isEnabled();
            if (!keep)
                d.PortList().setCurrentIndex(0);
            d.accept();
        });
        ASSERT_TRUE(Frame().RunCommand(ID_SETTINGS_INTERFACE));
        // The list shows the simulated-interface text at number 2's place, and the device list
        // shows the simulated path, disabled.
        EXPECT_EQ(shown, LoadText(IDS_SIMULATED_INTERFACE));
        EXPECT_EQ(device, simulated);
        EXPECT_FALSE(deviceEditable);
        EXPECT_EQ(app->IsPortOpen(), keep);
        EXPECT_EQ(app->m_commPort, keep ? 2 : 0);
        if (keep) {
            EXPECT_EQ(app->Port().Path(), simulated);
        }
    }
    // No box was expected, and none may be left waiting for an answer.
    EXPECT_TRUE(messages.AllAnswered());
}
