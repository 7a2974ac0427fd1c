/*
 * Checks the communication trace. CCommLog::Format turns a request or response frame into hex-dump
 * lines of up to sixteen bytes, each with an offset, hex columns and the raw bytes. CCommLog
 * writes those dumps to a file only when a trace folder is set. Format is called directly to pin
 * the layout. Open, Enabled, DumpRequest, DumpResponse and Close are driven in temporary folders.
 * A Bench running CDeviceCommands shows what the trace records for silent, cut-short and whole
 * answers.
 */
#include "comm/comm_log.h"

#include "comm/bench.h"
#include "comm/device_commands.h"

#include "support/temp_dir.h"
#include "trace_dir_guard.h"

#include <QDir>
#include <gtest/gtest.h>

namespace q720 {
namespace {

// Builds a QByteArray from byte values, so test frames can hold zero and high bytes that string
// literals would end or mangle.
QByteArray Bytes(std::initializer_list<uint8_t> bytes) {
    return QByteArray(reinterpret_cast<const char*>(std::data(bytes)),
                      static_cast<qsizetype>(bytes.size()));
}

// Wraps the static formatter, so each test compares whole text against the bytes of a QByteArray.
QByteArray Format(const QByteArray& frame, bool response) {
    return CCommLog::Format(reinterpret_cast<const uint8_t*>(frame.constData()),
                            static_cast<uint32_t>(frame.size()), response);
}

// The prefix is 8 characters and the offset "0000  " is 6. Nine bytes take 27 hex characters, and
// the seven missing columns take 7 x 3 spaces plus the one separator. The raw bytes therefore
// start at 8 + 6 + 48 + 1 = 8 + 55, the same column as a full line, and are padded with seven
// spaces.
TEST(CommunicationTrace, ShortRequestLeavesTheMissingByteColumnsBlank) {
    const QByteArray probe = Bytes({0x04, 0x01, 0x30, 0x30, 0x02, 0x3D, 0x03, 0x41, 0x33});
    const QByteArray expected = "PC->QX: 0000  04 01 30 30 02 3D 03 41 33 " +
                                QByteArray(7 * 3 + 1, ' ') + probe + QByteArray(7, ' ') + "\r\n";
    EXPECT_EQ(Format(probe, false), expected);
    EXPECT_EQ(expected.indexOf(probe), 8 + 55);
}

// Sixteen bytes fill the line exactly, so no padding appears. The response flag adds the second CR
// LF.
TEST(CommunicationTrace, SixteenBytesMakeOneLineAndAResponseEndsWithAnEmptyLine) {
    QByteArray frame;
    for (int i = 0; i < 16; ++i)
        frame += static_cast<char>('A' + i);
    EXPECT_EQ(Format(frame, true), "QX->PC: 0000  41 42 43 44 45 46 47 48 49 4A 4B 4C 4D 4E 4F 50  "
                                   "ABCDEFGHIJKLMNOP\r\n\r\n");
}

// The continuation line is indented by eight spaces, the width of the "PC->QX: " prefix. Its
// offset 0010 is hexadecimal for the 16 bytes before it.
TEST(CommunicationTrace, SeventeenBytesContinueOnAnIndentedSecondLine) {
    QByteArray frame(16, '0');
    frame += '\x03';
    EXPECT_EQ(Format(frame, false),
              "PC->QX: 0000  30 30 30 30 30 30 30 30 30 30 30 30 30 30 30 30  0000000000000000\r\n"
              "        0010  03 " +
                  QByteArray(15 * 3 + 1, ' ') + "\x03" + QByteArray(15, ' ') + "\r\n");
}

// The five bytes include CR, LF, zero and 0xFF. They appear verbatim in the text column, followed
// by 16 - 5 = 11 spaces of padding.
TEST(CommunicationTrace, RawBytesAreWrittenUnfiltered) {
    const QByteArray frame = Bytes({0x02, 0x00, '\r', '\n', 0xFF});
    const QByteArray text = Format(frame, true);
    EXPECT_TRUE(text.contains(frame + QByteArray(11, ' ') + "\r\n\r\n"));
}

// The working directory is moved into an empty temporary folder, so any file opened by a relative
// name would show up there. It is restored before the check.
TEST(CommunicationTrace, WithoutATraceFolderNoFileIsMade) {
    test::TempDir dir;
    const QString old = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.Path(".")));
    {
        CCommLog log;
        log.Open("Q720_ReadLog.txt");
        EXPECT_FALSE(log.Enabled());
        log.DumpRequest(reinterpret_cast<const uint8_t*>("abc"), 3);
    }
    QDir::setCurrent(old);
    EXPECT_TRUE(QDir(dir.Path(".")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

// The guard points the trace folder at a subfolder, and Open puts the named file inside it. The
// file's content must equal the Format output exactly.
TEST(CommunicationTrace, WithATraceFolderEachDumpIsAppended) {
    test::TempDir dir;
    test::TraceDirectoryGuard trace(dir.Path("traces"));
    const QByteArray request = "\x04\x01"
                               "00\x02=\x03"
                               "A3";
    const QByteArray response = "\x02=001.24\x03"
                                "67";
    {
        // The inner scope ends this log before the first read, so its writes are complete when the
        // file is checked.
        CCommLog log;
        log.Open("Q720_InfoLog.txt");
        ASSERT_TRUE(log.Enabled());
        log.DumpRequest(reinterpret_cast<const uint8_t*>(request.constData()), 9);
        log.DumpResponse(reinterpret_cast<const uint8_t*>(response.constData()), 11, 11);
    }
    const QByteArray once = Format(request, false) + Format(response, true);
    EXPECT_EQ(dir.ReadAll("traces/Q720_InfoLog.txt"), once);

    // A second log on the same name must append to the existing text rather than start it over.
    CCommLog again;
    again.Open("Q720_InfoLog.txt");
    again.DumpRequest(reinterpret_cast<const uint8_t*>(request.constData()), 9);
    again.Close();
    EXPECT_EQ(dir.ReadAll("traces/Q720_InfoLog.txt"), once + Format(request, false));
}

// The trace shows what came and nothing else: a silent window is said as such, a short answer
// shows only its bytes, never the rest of an earlier answer still in the buffer.
TEST(CommunicationTrace, ShowsExactlyTheBytesReceived) {
    // First a whole answer, then a silent window, then a five-byte answer, then a whole one. The
    // CutShort fault's 5 is the byte count, and it later shows as "only 5 of 11".
    test::TempDir dir;
    test::TraceDirectoryGuard trace(dir.Path("traces"));
    test::Bench b;
    CDeviceCommands commands(b.seams);
    commands.OpenTrace("Q720_InfoLog.txt");
    double version = 0;
    ASSERT_TRUE(commands.ReadFirmwareVersion(0, version)); // fills the buffer with an answer
    b.device.AddFault({sim::FaultKind::NoAnswer, '=', 1});
    b.device.AddFault({sim::FaultKind::CutShort, '=', 1, 5, 1});
    ASSERT_TRUE(commands.ReadFirmwareVersion(0, version)); // silent, cut short, then whole
    const QByteArray text = dir.ReadAll("traces/Q720_InfoLog.txt");
    const QList<QByteArray> answers = text.split('\n');
    QList<QByteArray> responses;
    // Response lines start with "QX->PC: ". The short-answer note sits on its own line behind
    // eight spaces of indent. Trimming removes both the indent and the CR.
    for (const QByteArray& line : answers)
        if (line.startsWith("QX->PC: ") || line.startsWith("        only"))
            responses << line.trimmed();
    // The engine listens twice in a silent window before it sends again.
    ASSERT_EQ(responses.size(), 6) << text.toStdString();
    EXPECT_EQ(responses[1], "QX->PC: nothing received");
    EXPECT_EQ(responses[2], "QX->PC: nothing received");
    EXPECT_TRUE(responses[3].startsWith("QX->PC: 0000  02 3D 30 30 31 "))
        << responses[3].toStdString();
    // 2E 32 is the hex of ".2", which follows "001" in the earlier whole answer. Seeing it here
    // would mean the stale buffer leaked into the dump.
    EXPECT_FALSE(responses[3].contains("2E 32")) << "only the five bytes that came";
    EXPECT_EQ(responses[4], "only 5 of 11 bytes received");
    EXPECT_EQ(responses[5], responses[0]);
}

} // namespace
} // namespace q720
