/*
 * Streams history records to standard output, either as a padded text table or as JSON. Print
 * pulls records a page at a time through a NextRecords callback, appends each record's text to one
 * string buffer, and writes the buffer out whenever it reaches kOutputBytes, so it holds one page
 * and about one buffer however long the listing is. Line builds one table row in that buffer,
 * encoding text to UTF-8 and padding each column. PrintHistory pages a HistoryStore backwards from
 * the newest record by remembering the last id it saw, and PrintRecords picks the JSON or the
 * table form for any such source.
 */
#include "cli/history_listing.h"

#include "cli/cli_messages.h"
#include "entry/printable_text.h"
#include "history/record_json.h"
#include "history/record_texts.h"

#include <QStringEncoder>
#include <charconv>
#include <cstdlib>
#include <functional>
#include <string>

namespace q720::cli {

namespace {

// Records read from the database at a time, and bytes written to standard output at a time.
constexpr int kPageRecords = 1000;
// The buffer is written out once it reaches this size; reserving twice as much leaves room for the
// record that crosses the mark.
constexpr size_t kOutputBytes = 64 * 1024;

// A line of the text listing, column by column, as UTF-8: two blanks between the columns, each
// padded to its width in characters, numbers (with a negative width) on the right.
class Line {
public:
    // Appends to `out` in place; one encoder serves every column and line.
    Line(std::string& out, QStringEncoder& utf8) : out_(out), utf8_(utf8) {}

    Line& Text(QStringView text, int width) {
        // Padding counts the UTF-16 units of the text, not its UTF-8 bytes, so an accented letter
        // takes one column.
        Padded(text.size(), width, [&] { Encode(text); });
        return *this;
    }
    Line& Number(qint64 value, int width) {
        char digits[24];
        // to_chars writes the decimal digits without a terminator; 24 characters hold any 64-bit
        // value, which needs at most 20 with its sign.
        const qsizetype size = std::to_chars(digits, digits + sizeof digits, value).ptr - digits;
        Padded(size, width, [&] { out_.append(digits, size_t(size)); });
        return *this;
    }
    // ASCII that `write` appends.
    template <class Write> Line& Ascii(Write write, int width) {
        // The padding is measured in bytes written, which equals columns only because `write`
        // appends ASCII.
        const size_t at = out_.size();
        write(out_);
        const size_t written = out_.size() - at;
        if (written < size_t(width))
            out_.append(size_t(width) - written, ' ');
        out_ += "  ";
        return *this;
    }
    // The last column, as long as it is.
    void Last(QStringView text) {
        Encode(text);
        out_ += '\n';
    }

private:
    void Encode(QStringView text) {
        const size_t at = out_.size();
        // The string first grows by the encoder's worst case, then shrinks to the end pointer
        // appendToBuffer returns, which marks the bytes actually written.
        out_.resize(at + size_t(utf8_.requiredSpace(text.size())));
        out_.resize(size_t(utf8_.appendToBuffer(out_.data() + at, text) - out_.data()));
    }
    template <class Write> void Padded(qsizetype length, int width, Write write) {
        // Example: width -6 with a two-digit id gives pad 4, so four blanks come before the
        // digits; a positive width pads after. A text longer than its width gets no padding and is
        // not cut.
        const qsizetype pad = std::abs(width) - length;
        if (width < 0 && pad > 0)
            out_.append(size_t(pad), ' ');
        write();
        if (width > 0 && pad > 0)
            out_.append(size_t(pad), ' ');
        // Every column before the last ends with two blanks, padded or not.
        out_ += "  ";
    }

    std::string& out_;
    QStringEncoder& utf8_;
};

using AddRecord = std::function<void(std::string& out, const HistoryRecord& record)>;

bool Print(const NextRecords& next, const std::function<QString()>& error,
           const std::string& opening, const AddRecord& add,
           const std::function<std::string()>& closing) {
    // The opening, the table heading or the JSON start, stays in the buffer until the first page
    // has been read.
    std::string out = opening;
    out.reserve(kOutputBytes * 2);
    bool started = false;
    for (;;) {
        const auto page = next(kPageRecords);
        if (!page) {
            // Records already read still print before the message; when the first page fails,
            // nothing, not even the heading, is printed.
            if (started)
                PrintOutUtf8(out);
            QString text = error();
            PrintError(QStringLiteral("q720ctl: ") + text.replace(QLatin1Char('\n'), u' '));
            return false;
        }
        started = true;
        for (const HistoryRecord& r : *page) {
            add(out, r);
            if (out.size() >= kOutputBytes) {
                PrintOutUtf8(out);
                out.clear(); // keeps its room
            }
        }
        // A page shorter than kPageRecords is the last; when the last page is exactly full, one
        // more read returns an empty page that ends the loop.
        if (page->size() < size_t(kPageRecords))
            break;
    }
    // The closing is built only after every record has gone through `add`.
    PrintOutUtf8(out + closing());
    return true;
}

} // namespace

bool PrintHistory(HistoryStore& store, std::optional<int32_t> serialNumber, bool json) {
    // kFromTheNewest starts at the newest record; each later page asks for records older than the
    // last id of the page before.
    int64_t olderThan = HistoryStore::kFromTheNewest;
    const NextRecords next = [&](int count) {
        auto page = store.Page(serialNumber, olderThan, count);
        // An empty page leaves olderThan as it is, and being short it ends Print's loop.
        if (page && !page->empty())
            olderThan = page->back().id;
        return page;
    };
    return PrintRecords(
        next, [&store] { return store.Error(); }, json, false);
}

bool PrintRecords(const NextRecords& next, const std::function<QString()>& error, bool json,
                  bool team) {
    if (json) {
        // One RecordJson is shared by the add and closing lambdas, so End is called on the same
        // object that took every Add.
        RecordJson records(team);
        return Print(
            next, error, RecordJson::Begin(),
            [&records](std::string& out, const HistoryRecord& r) { records.Add(out, r); },
            [&records] { return records.End(); });
    }
    // Stateless: every column is encoded by its own appendToBuffer call.
    QStringEncoder utf8(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
    std::string heading;
    Line head(heading, utf8);
    // The heading uses the rows' widths; the negative ones, ID, Serial and Firmware, are
    // right-aligned like the values below them.
    head.Text(u"ID", -6)
        .Text(u"Time", 19)
        .Text(u"Operation", 16)
        .Text(u"Type", 6)
        .Text(u"Serial", -8)
        .Text(u"Firmware", -8)
        .Text(u"Program", 7);
    // The team columns sit between Program and File, in the same order as in the rows.
    if (team)
        head.Text(u"PC", 12).Text(u"User", 8).Text(u"Record", 36);
    head.Last(u"File");
    const RecordTexts texts;
    // Recorded texts come escaped (RecordTexts), so nothing needs PrintOut's look for control
    // characters.
    const auto add = [&](std::string& out, const HistoryRecord& r) {
        Line line(out, utf8);
        line.Number(r.id, -6)
            .Ascii([&](std::string& to) { texts.AppendTime(to, r); }, 19)
            .Text(texts.Operation(r.operation), 16)
            .Text(texts.Type(r), 6)
            .Number(r.serialNumber, -8)
            .Text(texts.Firmware(r.firmware), -8)
            .Text(RecordTexts::Program(r), 7);
        if (team)
            line.Text(PrintableText(r.pc), 12).Text(PrintableText(r.user), 8).Text(r.identity, 36);
        line.Last(RecordTexts::File(r));
    };
    // The text table has no closing.
    return Print(next, error, heading, add, [] { return std::string(); });
}

} // namespace q720::cli
