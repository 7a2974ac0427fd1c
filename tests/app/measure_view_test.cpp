/*
 * Google Test cases for measure polling in the main frame, for the measure display fields and for
 * the About Q720 dialog. Most cases use the AppTest fixture in a fixed order: ConnectInstrument
 * with simulated instrument options, PinMeasure, then Start. Commands then go through
 * Frame().RunCommand, and each case checks field texts, action enable states, message boxes and
 * the instrument's request count. The DisplayFields cases need no fixture: they compare
 * DisplayField pixels with a read-only QLineEdit and check what screen readers see. The dialog
 * cases register a WhenModal handler before the command, so they can read the dialog's fields
 * while it is open.
 */
#include "app_fixture.h"

#include "app/display_field.h"
#include "app/measure_view.h"
#include "dialogs/device_info_dialog.h"
#include "dialogs/read_only_field.h"
#include "sim/instrument_options.h"

#include <QAccessible>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProxyStyle>
#include <QTest>

using namespace q720;
using namespace q720::test;

namespace {
using Polling = AppTest;
using AboutQ720 = AppTest;

// Starts from the fixture's fast instrument and overlays the option string. A parse failure fails
// the current test with the parser's error, but the options are still returned so the test carries
// on.
sim::InstrumentOptions Instrument(const char* options) {
    sim::InstrumentOptions o = AppTest::FastInstrument();
    QString error;
    EXPECT_TRUE(sim::ParseInstrumentOptions(QString::fromLatin1(options), o, &error))
        << error.toStdString();
    return o;
}

// The texts of the fields the form shows, and whether every field is blank.
bool AllBlank(const CQX1720_FormView& view) {
    // A field counts as blank only if both the view's stored text and its control's shown text are
    // empty. A mismatch between the two makes this false.
    for (const MeasureFieldInfo& info : MeasureFieldTable())
        if (!view.FieldText(info.field).isEmpty() ||
            !view.FieldControl(info.field)->text().isEmpty())
            return false;
    return true;
}

// The value is pinned inside the simulated device through WithDevice, so later measure requests
// read these values until the next pin. The lambda returns 0 only because WithDevice takes a
// returning callable.
void PinMeasure(sim::PtyInstrument& instrument, double actual, double output, uint8_t relays) {
    instrument.WithDevice([&](sim::Q720Device& d) {
        d.SetFixedMeasure(sim::MeasureValues{actual, output, relays});
        return 0;
    });
}

} // namespace

// Relays 0x01 lead this test to expect Relay1 "Active" and Relay2 "Inactive". The Relay2 control
// is also expected to be hidden while Relay1 shows.
TEST_F(Polling, StartShowsLiveValuesAndStopBlanksThem) {
    ConnectInstrument(Instrument("status=FFFFFFFF"));
    PinMeasure(*instrument, 1500.0, 12.5, 0x01);
    ASSERT_TRUE(Start());
    CQX1720_FormView& view = Frame().View();
    // Start alone reads nothing into the form; only the start command fills it.
    EXPECT_TRUE(AllBlank(view));

    ASSERT_TRUE(Frame().RunCommand(ID_MEASURE_START));
    EXPECT_TRUE(Frame().IsPolling());
    EXPECT_EQ(view.FieldControl(MeasureField::ActualValue)->text(), "1500.0");
    EXPECT_EQ(view.FieldControl(MeasureField::AnalogOutputValue)->text(), "12.50");
    EXPECT_EQ(view.FieldControl(MeasureField::Relay1)->text(), "Active");
    EXPECT_EQ(view.FieldControl(MeasureField::Relay2)->text(), "Inactive");
    EXPECT_FALSE(view.FieldControl(MeasureField::Relay2)->isVisible());
    EXPECT_TRUE(view.FieldControl(MeasureField::Relay1)->isVisible());
    // Enable states are checked only after UpdateCommandUI refreshes them. While polling, start,
    // read and write are off, and stop and About stay on.
    Frame().UpdateCommandUI();
    for (const int id : {ID_MEASURE_START, ID_READ_PARAMETERS, ID_WRITE_PARAMETERS})
        EXPECT_FALSE(Frame().Action(id)->isEnabled()) << id;
    EXPECT_TRUE(Frame().Action(ID_MEASURE_STOP)->isEnabled());
    EXPECT_TRUE(Frame().Action(ID_ABOUT_Q720)->isEnabled());

    // Stopping must blank every field and raise no message box.
    ASSERT_TRUE(Frame().RunCommand(ID_MEASURE_STOP));
    EXPECT_FALSE(Frame().IsPolling());
    EXPECT_TRUE(AllBlank(view));
    EXPECT_TRUE(messages.Boxes().empty());
}

TEST_F(Polling, TheTimerRunsTheNextCycleAndAPendingTickAfterStopDoesNothing) {
    ConnectInstrument();
    ASSERT_TRUE(Start());
    // A short display interval keeps the timer-driven cycle inside the qWaitFor limit.
    app->m_displayInterval = 20;
    PinMeasure(*instrument, 100.0, 10.0, 0);
    ASSERT_TRUE(Frame().RunCommand(ID_MEASURE_START));
    // The first cycle already read 100.0. Re-pinning 200.0 proves that the following tick, not the
    // start command, produced the new text.
    PinMeasure(*instrument, 200.0, 20.0, 0);
    // The next tick reads the new values.
    EXPECT_TRUE(QTest::qWaitFor(
        [this] { return Frame().View().FieldText(MeasureField::ActualValue) == "200.00"; }, 10000));

    // Stop right after a cycle armed the timer: its tick finds polling off and sends nothing.
    Frame().Notify(WM_MEASURE_DONE, 0, 0);
    ASSERT_TRUE(Frame().RunCommand(ID_MEASURE_STOP));
    // The count is taken after stop. The 100 ms wait gives the armed tick time to fire, and the
    // count must not move.
    const int requests = InstrumentRequests();
    QTest::qWait(100);
    EXPECT_EQ(InstrumentRequests(), requests);
    EXPECT_TRUE(AllBlank(Frame().View()));
}

// A cycle paints the fields whose text changed, not the others.
TEST_F(Polling, ACyclePaintsOnlyTheFieldsThatChanged) {
    ConnectInstrument(Instrument("status=FFFFFFFF"));
    PinMeasure(*instrument, 100.0, 10.0, 0x01);
    ASSERT_TRUE(Start());
    // The window has to be exposed, or no paint events reach the controls and both counters stay
    // at zero.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Frame()));
    ASSERT_TRUE(Frame().RunCommand(ID_MEASURE_START));
    QCoreApplication::processEvents(); // the first values are painted
    CQX1720_FormView& view = Frame().View();
    // Between the two pins only the actual value changes (100 to 200). Output 10.0 and relays 0x01
    // stay, so the three controls filtered by same must not repaint.
    PaintCounter changed;
    PaintCounter same;
    view.FieldControl(MeasureField::ActualValue)->installEventFilter(&changed);
    for (MeasureField field :
         {MeasureField::AnalogOutputValue, MeasureField::Relay1, MeasureField::GlobalAlarm})
        view.FieldControl(field)->installEventFilter(&same);

    PinMeasure(*instrument, 200.0, 10.0, 0x01);
    // Calling the cycle directly runs it at once, instead of waiting on the timer.
    Frame().runMeasureCycle();
    QCoreApplication::processEvents();
    EXPECT_EQ(view.FieldControl(MeasureField::ActualValue)->text(), "200.00");
    EXPECT_GT(changed.count, 0);
    EXPECT_EQ(same.count, 0);
}

// The group boxes stand behind fields that change: each is drawn once and copied after, as a
// box painted anew shows it.
TEST_F(Polling, TheBoxesBehindChangingFieldsAreCopiedNotDrawnAgain) {
    // Counts only CC_GroupBox draws and forwards every call to the base style. The const_cast is
    // needed because the override is const.
    struct BoxDrawings : QProxyStyle {
        int count = 0;
        void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                QPainter* painter, const QWidget* widget) const override {
            const_cast<BoxDrawings*>(this)->count += control == CC_GroupBox;
            QProxyStyle::drawComplexControl(control, option, painter, widget);
        }
    };
    ConnectInstrument(Instrument("status=FFFFFFFF"));
    PinMeasure(*instrument, 100.0, 10.0, 0x01);
    ASSERT_TRUE(Start());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Frame()));
    CQX1720_FormView& view = Frame().View();
    // setStyle does not take ownership of the style, so the view is made its parent and frees it.
    auto* drawings = new BoxDrawings;
    drawings->setParent(&view);
    const QList<QGroupBox*> boxes = view.findChildren<QGroupBox*>();
    ASSERT_EQ(boxes.size(), 4);
    for (QGroupBox* box : boxes)
        box->setStyle(drawings);
    ASSERT_TRUE(Frame().RunCommand(ID_MEASURE_START));
    QCoreApplication::processEvents(); // the first values are painted

    // Draws from the first paint are discarded. Only the cycle that changes the actual value (100
    // to 200) and the output (10 to 11) is measured.
    drawings->count = 0;
    PinMeasure(*instrument, 200.0, 11.0, 0x01);
    Frame().runMeasureCycle();
    QCoreApplication::processEvents();
    EXPECT_EQ(view.FieldControl(MeasureField::ActualValue)->text(), "200.00");
    EXPECT_EQ(drawings->count, 0);
    // Each box must still look like an unstyled box with the same title, font, palette and size.
    // Both grabs are converted to RGB32 so the images compare by pixels alone.
    for (QGroupBox* box : boxes) {
        QGroupBox fresh(box->title());
        fresh.setFont(box->font());
        fresh.setPalette(box->palette());
        fresh.resize(box->size());
        EXPECT_EQ(box->grab().toImage().convertToFormat(QImage::Format_RGB32),
                  fresh.grab().toImage().convertToFormat(QImage::Format_RGB32))
            << box->title().toStdString();
    }
}

TEST_F(Polling, AFailedRequestEndsPollingWithTheFieldsBlank) {
    // The option keeps the instrument from answering. The one error box this raises is answered Ok
    // by the queued BoxAnswer.
    ConnectInstrument(Instrument("fault=no-answer:?:always"));
    ASSERT_TRUE(Start());
    messages.Expect(BoxAnswer::Ok);
    ASSERT_TRUE(Frame().RunCommand(ID_MEASURE_START));
    EXPECT_FALSE(Frame().IsPolling());
    EXPECT_TRUE(AllBlank(Frame().View()));
    // The message text is matched exactly, line break included.
    EXPECT_EQ(messages.Lines(), (std::vector<QString>{"Error Message  < Communication >: No "
                                                      "answer from Q720 received !\n-> Timeout"}));
}

TEST_F(Polling, AFailedStartLeavesTheViewAsItWas) {
    // Here the fault hits the start itself. Polling never begins, start stays enabled, and exactly
    // one box is shown.
    ConnectInstrument(Instrument("fault=no-answer:A:always"));
    ASSERT_TRUE(Start());
    messages.Expect(BoxAnswer::Ok);
    ASSERT_TRUE(Frame().RunCommand(ID_MEASURE_START));
    EXPECT_FALSE(Frame().IsPolling());
    Frame().UpdateCommandUI();
    EXPECT_TRUE(Frame().Action(ID_MEASURE_START)->isEnabled());
    EXPECT_EQ(messages.Boxes().size(), 1U);
}

TEST_F(Polling, ATickDuringAnotherDeviceOperationWaitsForItsEnd) {
    // No instrument is connected because the cycle is replaced by a counter, so ticks send
    // nothing.
    ASSERT_TRUE(Start());
    int cycles = 0;
    int cyclesInside = -1;
    Frame().runMeasureCycle = [&cycles] { ++cycles; };
    app->m_displayInterval = 10;
    // Polling on plus a measure-done notice arms the timer with the 10 interval.
    Frame().SetPolling(true);
    Frame().Notify(WM_MEASURE_DONE, 0, 0);
    // A box of the operation runs an event loop long past the tick.
    Frame().RunDeviceOperation([&] {
        QTest::qWait(100);
        cyclesInside = cycles;
    });
    EXPECT_EQ(cyclesInside, 0);
    // Once the operation ends, the held-back tick runs its cycle.
    EXPECT_TRUE(QTest::qWaitFor([&cycles] { return cycles == 1; }, 10000));
}

// A measure field shows its text as a read-only line edit shows it, pixel for pixel: short, empty
// and too long for the field (its start shows), enabled or not, on a light or dark palette, its
// panel drawn fresh and then copied; at scale 1 and again at scale 2.
TEST(DisplayFields, LookAsAReadOnlyLineEdit) {
    // Only the colours the fields draw with are set, for a dark variant of the default palette.
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(40, 40, 48));
    dark.setColor(QPalette::Base, QColor(20, 20, 24));
    dark.setColor(QPalette::Text, Qt::white);
    dark.setColor(QPalette::WindowText, Qt::white);
    // Covers a short number, a word, empty text and text wider than either size.
    const QString texts[] = {"1500.0", "Inactive", "", "1234567890.123456789012345"};
    for (const QSize size : {QSize(60, 20), QSize(121, 27)}) {
        for (const bool enabled : {true, false}) {
            for (const bool darkened : {false, true}) {
                // Both widgets are built fresh for each size, enabled state and palette, so no
                // state carries over between combinations.
                QLineEdit edit;
                MakeReadOnlyField(&edit);
                DisplayField field;
                GiveReadOnlyLook(&field);
                for (QWidget* widget :
                     {static_cast<QWidget*>(&edit), static_cast<QWidget*>(&field)}) {
                    if (darkened)
                        widget->setPalette(dark);
                    widget->setEnabled(enabled);
                    widget->resize(size);
                }
                for (const QString& text : texts) {
                    SCOPED_TRACE(testing::Message()
                                 << size.width() << " enabled " << enabled << " dark " << darkened
                                 << " \"" << text.toStdString() << "\"");
                    edit.setText(text);
                    // The edit is moved to its start, so an overlong text shows its beginning as
                    // the field does.
                    edit.setCursorPosition(0);
                    field.setText(text);
                    const QImage drawn = edit.grab().toImage();
                    EXPECT_EQ(field.grab().toImage(), drawn);
                    // The second grab compares the panel the field copies, rather than the one it
                    // drew fresh.
                    EXPECT_EQ(field.grab().toImage(), drawn) << "copied panel";
                }
            }
        }
    }
}

TEST(DisplayFields, LookAsAReadOnlyLineEditAtScale2) {
    // Runs the named test again under scale 2.
    RunScaled(QStringLiteral("DisplayFields.LookAsAReadOnlyLineEdit"), 2);
}

// Screen readers find a read-only text field named by its label, its text as its value.
TEST(DisplayFields, ReadAsAReadOnlyTextFieldNamedByItsLabel) {
    QWidget form;
    auto* label = new QLabel(QStringLiteral("Actual &Value:"), &form);
    auto* field = new DisplayField(&form);
    // The buddy gives the field its accessible name. The expected name drops the "&" mnemonic
    // marker: "Actual Value:".
    label->setBuddy(field);
    field->setText(QStringLiteral("1500.0"));
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(field);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), QAccessible::EditableText);
    EXPECT_TRUE(accessible->state().readOnly);
    EXPECT_EQ(accessible->text(QAccessible::Value), "1500.0");
    EXPECT_EQ(accessible->text(QAccessible::Name), "Actual Value:");
}

TEST_F(AboutQ720, ShowsTheInstrumentsIdentity) {
    // The test expects date=150306 shown as "15.03.2006", and config name "AB CD" shown as "ABCD".
    ConnectInstrument(Instrument("model=720U,firmware=1.20,serial=12345,date=150306"));
    instrument->WithDevice([](sim::Q720Device& d) {
        d.Parameters().configName = "AB CD";
        return 0;
    });
    ASSERT_TRUE(Start());
    QStringList shown;
    // The handler is registered before the command because the command returns only after the
    // dialog closes. Accepting closes it.
    WhenModal<DeviceInfoDialog>([&shown](DeviceInfoDialog& dialog) {
        for (const int id : {673, 674, 675, 676, 677, 551})
            shown << dialog.findChild<QLineEdit*>(QStringLiteral("control%1").arg(id))->text();
        // By the time the handler runs, the dialog has finished its reads.
        EXPECT_FALSE(dialog.IsBusy());
        dialog.accept();
    });
    ASSERT_TRUE(Frame().RunCommand(ID_ABOUT_Q720));
    EXPECT_EQ(shown, (QStringList{"Q7x2", "1.20", "12345", "15.03.2006", "ABCD", ""}));
}

// Fields the user only reads are drawn on the window's colour, not as inputs, also after the
// desktop's palette changes; About Q720's two groups keep their fields in one column.
TEST_F(AboutQ720, ReadOnlyFieldsLookReadOnlyAndLineUp) {
    ASSERT_TRUE(Start());
    // The dialog is built and shown directly, so its fields can be checked without a modal loop.
    DeviceInfoDialog about(app->Seams(), &Frame());
    about.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
    QList<QWidget*> fields;
    for (DisplayField* field : Frame().View().findChildren<DisplayField*>())
        fields += field;
    for (QLineEdit* field : about.findChildren<QLineEdit*>()) {
        EXPECT_TRUE(field->isReadOnly()) << field->objectName().toStdString();
        fields += field;
    }
    // Takes the form's display fields together with every line edit of the dialog.
    ASSERT_GE(fields.size(), 20);
    const QPalette usual = QApplication::palette();
    QPalette dark = usual;
    dark.setColor(QPalette::Window, QColor(0x30, 0x30, 0x30));
    dark.setColor(QPalette::Base, QColor(0x18, 0x18, 0x18));
    // For the starting palette and a darkened one, each field's Base must equal that palette's
    // Window.
    for (const QPalette& palette : {usual, dark}) {
        QApplication::setPalette(palette);
        QApplication::processEvents(); // the palette reaches the widgets through posted events
        for (QWidget* field : fields) {
            SCOPED_TRACE(field->objectName().toStdString());
            EXPECT_EQ(field->palette().color(QPalette::Base), palette.color(QPalette::Window));
        }
    }
    // The palette is restored so later tests start from the usual one.
    QApplication::setPalette(usual);

    // Returns a field's left and right x in dialog coordinates.
    const auto column = [&about](int id) {
        auto* field = about.findChild<QLineEdit*>(QStringLiteral("control%1").arg(id));
        const QPoint left = field->mapTo(&about, QPoint(0, 0));
        return std::pair{left.x(), left.x() + field->width()};
    };
    // The four other fields must span exactly the same x range as control673.
    for (int id : {674, 675, 676, 677})
        EXPECT_EQ(column(id), column(673)) << id;
}

TEST_F(AboutQ720, AFailureAtTheLastCommandLeavesEveryFieldEmpty) {
    // The dialog is still shown after the failure, with one error box before it.
    ConnectInstrument(Instrument("fault=no-answer:K:always"));
    ASSERT_TRUE(Start());
    messages.Expect(BoxAnswer::Ok);
    QStringList shown;
    WhenModal<DeviceInfoDialog>([&shown](DeviceInfoDialog& dialog) {
        for (QLineEdit* edit : dialog.findChildren<QLineEdit*>())
            shown << edit->text();
        dialog.accept();
    });
    ASSERT_TRUE(Frame().RunCommand(ID_ABOUT_Q720));
    // Expects exactly six line edits, all empty.
    EXPECT_EQ(shown, QStringList(6, QString()));
    EXPECT_EQ(messages.Boxes().size(), 1U);
}
