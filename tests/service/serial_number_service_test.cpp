/*
 * Runs RunSerialNumberService on a Bench with an Editor in place of the dialog. A change goes out
 * as ':' to read, '(' to enter service mode, ';' to write, '*' to store and ')' to leave, each a
 * transmission the main window sees. The tests check when text counts as a change, which text is
 * refused before sending, that every command of the sequence goes out whatever fails, and what the
 * record and the returned ServiceMode then say.
 */
#include "service/serial_number_service.h"

#include "comm/trace_dir_guard.h"
#include "service_bench.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace q720 {
namespace {

using test::Bench;
using test::SentCommands;

// The dialog, answering with a fixed text (or Cancel), and what it was shown.
struct Editor {
    // nullopt answers as Cancel.
    std::optional<QByteArray> answer;
    QByteArray shown = {};
    // The returned function captures this, so the Editor must outlive the service run; it keeps
    // the text the dialog was opened with.
    SerialNumberEditor Fn() {
        return [this](const QByteArray& text) {
            shown = text;
            return answer;
        };
    }
};

TEST(SerialNumberFunction, ChangedTextIsWrittenWithTheWholeSequence) {
    test::TempDir dir;
    test::TraceDirectoryGuard trace(dir.Path("trace"));
    Bench b;
    CDeviceInfo device;
    Editor editor{QByteArray("4711")};
    EXPECT_EQ(RunSerialNumberService(b.seams, 0, device, editor.Fn()), ServiceOutcome::Written);
    // The dialog gets the stored number as text, 12345678 on the default simulated instrument.
    EXPECT_EQ(editor.shown, "12345678");
    EXPECT_EQ(SentCommands(b), ":(;*)");
    EXPECT_EQ(b.Sends(), 5) << "the main window sees each transmission";
    EXPECT_EQ(device.serialNumber, 4711);
    EXPECT_EQ(b.device.StoredService().serialNumber, 4711);
    EXPECT_FALSE(b.device.InServiceMode());
    EXPECT_TRUE(b.messages.Boxes().empty());
    EXPECT_TRUE(dir.ReadAll("trace/Q720_ServiceLog.txt").contains("PC->QX: "));
}

TEST(SerialNumberFunction, OnlyADifferentTextIsAChange) {
    struct Case {
        const char* name;
        std::optional<QByteArray> answer;
        ServiceOutcome outcome;
        QByteArray sent;
        int32_t stored;
    };
    // Text equal to what was shown, or empty, is no change and sends nothing after ':'. Nine
    // characters are refused even when their value is the stored number; seven with leading zeros
    // are written as 12345.
    const Case cases[] = {
        {"same text", QByteArray("12345678"), ServiceOutcome::Unchanged, ":", 12345678},
        {"empty text", QByteArray(""), ServiceOutcome::Unchanged, ":", 12345678},
        {"cancel", std::nullopt, ServiceOutcome::Cancelled, ":", 12345678},
        // The same number typed with a leading zero differs as text, and is written again.
        {"leading zero", QByteArray("012345678"), ServiceOutcome::Refused, ":", 12345678},
        {"leading zeros", QByteArray("0012345"), ServiceOutcome::Written, ":(;*)", 12345},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bench b;
        // Only a refusal shows a box, so only then is an Ok answer queued.
        if (c.outcome == ServiceOutcome::Refused)
            b.messages.Expect(BoxAnswer::Ok);
        CDeviceInfo device;
        Editor editor{c.answer};
        EXPECT_EQ(RunSerialNumberService(b.seams, 0, device, editor.Fn()), c.outcome);
        EXPECT_EQ(SentCommands(b), c.sent);
        EXPECT_EQ(b.device.StoredService().serialNumber, c.stored);
        EXPECT_TRUE(b.messages.AllAnswered());
    }
}

TEST(SerialNumberFunction, SameNumberWithLeadingZeroIsWrittenAgain) {
    sim::DeviceSettings settings;
    settings.serialNumber = 12345;
    Bench b(settings);
    CDeviceInfo device;
    Editor editor{QByteArray("012345")};
    // Text that differs only by a leading zero is written, and the record keeps the value 12345.
    EXPECT_EQ(RunSerialNumberService(b.seams, 0, device, editor.Fn()), ServiceOutcome::Written);
    EXPECT_EQ(SentCommands(b), ":(;*)");
    EXPECT_EQ(device.serialNumber, 12345);
}

TEST(SerialNumberFunction, TextThatIsNoNumberIsRefusedBeforeSending) {
    // Nine digits, a letter and a minus sign are each refused with an Invalid Input box, and
    // nothing follows ':'.
    for (const char* text : {"123456789", "12a4", "-5"}) {
        SCOPED_TRACE(text);
        Bench b;
        b.messages.Expect(BoxAnswer::Ok);
        CDeviceInfo device;
        Editor editor{QByteArray(text)};
        EXPECT_EQ(RunSerialNumberService(b.seams, 0, device, editor.Fn()), ServiceOutcome::Refused);
        EXPECT_EQ(SentCommands(b), ":");
        ASSERT_EQ(b.messages.Boxes().size(), 1U);
        EXPECT_TRUE(b.messages.Boxes()[0].caption.startsWith("Invalid Input  < Serial Number"));
        EXPECT_EQ(device.serialNumber, 12345678);
    }
}

TEST(SerialNumberFunction, EveryCommandIsSentWhateverFailed) {
    struct Case {
        char failing;
        bool recordChanges;
        size_t boxes; // outside service mode ';' and '*' are refused as well
    };
    // A failed '(' leaves the instrument outside service mode, where ';' and '*' are refused as
    // well, giving three boxes. The record takes the new number only when just ')' failed, the one
    // case reported as MayStillBeOn.
    for (const Case c :
         {Case{'(', false, 3}, Case{';', false, 1}, Case{'*', false, 1}, Case{')', true, 1}}) {
        SCOPED_TRACE(c.failing);
        Bench b;
        b.device.AddFault({sim::FaultKind::DeviceError, c.failing, 1, 0x0A});
        for (size_t i = 0; i < c.boxes; ++i)
            b.messages.Expect(BoxAnswer::Ok);
        CDeviceInfo device;
        Editor editor{QByteArray("4711")};
        ServiceMode mode = ServiceMode::NotEntered;
        EXPECT_EQ(RunSerialNumberService(b.seams, 0, device, editor.Fn(), &mode),
                  ServiceOutcome::WriteFailed);
        EXPECT_EQ(SentCommands(b), ":(;*)");
        EXPECT_EQ(mode, c.failing == ')' ? ServiceMode::MayStillBeOn : ServiceMode::Ended);
        EXPECT_EQ(b.device.InServiceMode(), c.failing == ')');
        ASSERT_EQ(b.messages.Lines().size(), c.boxes);
        // The first box is the communication error carrying the fault's code 0A.
        EXPECT_EQ(b.messages.Lines()[0],
                  "Error Message  < Communication >: Q720 has sent Error 0A .");
        EXPECT_EQ(device.serialNumber, c.recordChanges ? 4711 : 12345678);
    }
}

TEST(SerialNumberFunction, FailedReadStopsBeforeTheDialog) {
    Bench b;
    b.device.AddFault({sim::FaultKind::DeviceError, ':', 1, 0x0A});
    b.messages.Expect(BoxAnswer::Ok);
    CDeviceInfo device;
    device.serialNumber = 5;
    bool asked = false;
    EXPECT_EQ(RunSerialNumberService(b.seams, 0, device,
                                     [&asked](const QByteArray&) {
                                         asked = true;
                                         return std::optional<QByteArray>("1");
                                     }),
              ServiceOutcome::ReadFailed);
    // A failed read ends the service before the editor is called and leaves the record's number
    // alone.
    EXPECT_FALSE(asked);
    EXPECT_EQ(SentCommands(b), ":");
    EXPECT_EQ(device.serialNumber, 5);
}

} // namespace
} // namespace q720
