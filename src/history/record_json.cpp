/*
 * Writes history records as the exact bytes of QJsonDocument's indented form, without building a
 * document. RecordJson::Add appends one object per record with its keys in sorted order, while
 * AddString, AddNumber and AddHex do the escaping and the number text. Firmware and model text are
 * kept between calls and converted again only when a record's value differs.
 */
#include "history/record_json.h"

#include "history/recorded_time.h"
#include "model/codepage.h"

#include <QLocale>
#include <bit>
#include <charconv>
#include <cmath>

namespace q720 {

namespace {

// Takes 0 to 15; for example, 11 gives 'b'.
char HexDigit(unsigned value) {
    return char(value < 10 ? '0' + value : 'a' + value - 10);
}

// Writes `digits` hex digits, most significant first: 0x7F with two digits after the prefix "\x"
// gives \x7f.
void AddHex(std::string& out, const char* prefix, unsigned value, int digits) {
    out += prefix;
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4)
        out += HexDigit((value >> shift) & 0xF);
}

// A JSON string as QJsonDocument writes it (quotes, backslashes and control characters
// escaped, a lone surrogate, which has no UTF-8, as \uXXXX, the rest as UTF-8), with DEL and
// U+0080 to U+009F as PrintableText writes them.
void AddString(std::string& out, QStringView text) {
    out += '"';
    const auto* s = text.utf16();
    const auto* const end = s + text.size();
    while (s != end) {
        // Plain ASCII goes in as one piece.
        const auto* plain = s;
        while (s != end && *s >= 0x20 && *s < 0x7F && *s != u'"' && *s != u'\\')
            ++s;
        if (s != plain) {
            const size_t at = out.size();
            out.resize(at + size_t(s - plain));
            for (char* to = out.data() + at; plain != s; ++plain)
                *to++ = char(*plain);
        }
        if (s == end)
            break;
        const char32_t u = *s++;
        // Below U+00A0 only the quote, the backslash, control characters, DEL and C1 reach here,
        // because the loop above took the rest of ASCII.
        if (u < 0x80 || (u >= 0x80 && u < 0xA0)) {
            switch (u) {
            case u'"':
                out += "\\\"";
                break;
            case u'\\':
                out += "\\\\";
                break;
            case u'\b':
                out += "\\b";
                break;
            case u'\f':
                out += "\\f";
                break;
            case u'\n':
                out += "\\n";
                break;
            case u'\r':
                out += "\\r";
                break;
            case u'\t':
                out += "\\t";
                break;
            default:
                if (u < 0x20)
                    AddHex(out, "\\u", u, 4);
                else
                    AddHex(out, "\\x", u, 2); // DEL and C1: PrintableText's escape
            }
        } else if (u < 0x800) {
            // Two UTF-8 bytes: U+00E9 gives 0xC3 0xA9.
            out += char(0xC0 | (u >> 6));
            out += char(0x80 | (u & 0x3F));
        } else if (u >= 0xD800 && u <= 0xDBFF && s != end && *s >= 0xDC00 && *s <= 0xDFFF) {
            // A high surrogate followed by a low one is one code point. For example, D83D DE00
            // gives 0x1F600, which is written as F0 9F 98 80.
            const char32_t c = 0x10000 + ((u - 0xD800) << 10) + (*s++ - 0xDC00);
            out += char(0xF0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            AddHex(out, "\\u", u, 4);
        } else {
            out += char(0xE0 | (u >> 12));
            out += char(0x80 | ((u >> 6) & 0x3F));
            out += char(0x80 | (u & 0x3F));
        }
    }
    out += '"';
}

// 24 bytes hold any 64-bit value with its sign (at most 20 characters), so to_chars always has
// room here.
void AddNumber(std::string& out, qint64 value) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end - digits);
}

} // namespace

void RecordJson::Add(std::string& out, const HistoryRecord& r) {
    // Compared bit for bit: -0 and 0 are written differently.
    if (std::bit_cast<quint64>(r.firmware) != std::bit_cast<quint64>(lastFirmware_) ||
        lastFirmwareText_.empty()) {
        lastFirmware_ = r.firmware;
        lastFirmwareText_ =
            std::isfinite(r.firmware)
                ? QByteArray::number(r.firmware, 'g', QLocale::FloatingPointShortest).toStdString()
                : "null";
    }
    if (r.model != lastModel_ || lastModelText_.empty()) {
        lastModel_ = r.model;
        lastModelText_.clear();
        AddString(lastModelText_, FromCp1252(r.model));
    }
    // QJsonObject's order: the keys sorted.
    out += any_ ? ",\n    {\n        \"file\": " : "    {\n        \"file\": ";
    any_ = true;
    AddString(out, r.file);
    out += ",\n        \"firmware\": ";
    out += lastFirmwareText_;
    out += ",\n        \"id\": ";
    AddNumber(out, r.id);
    out += ",\n        \"model\": ";
    out += lastModelText_;
    out += ",\n        \"operation\": ";
    AddString(out, OperationKey(r.operation));
    // The team fields sit among the others where the sorted key order puts them.
    if (team_) {
        out += ",\n        \"pc\": ";
        AddString(out, r.pc);
    }
    out += ",\n        \"program\": ";
    AddString(out, r.program);
    if (team_) {
        out += ",\n        \"record\": ";
        AddString(out, r.identity);
    }
    out += ",\n        \"serialNumber\": ";
    AddNumber(out, r.serialNumber);
    out += ",\n        \"time\": \"";
    AppendRecordedTime(out, r.time);
    out += '"';
    if (team_) {
        out += ",\n        \"user\": ";
        AddString(out, r.user);
    }
    out += "\n    }";
}

} // namespace q720
