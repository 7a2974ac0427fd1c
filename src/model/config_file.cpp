/*
 * Turns a parameter set into the bytes of a .qxc file and back. Writer appends little-endian
 * fields and length-prefixed texts. Reader consumes them with a failure flag that, once set, stays
 * set. StoreConfig writes the header text, the format version text and then every field of
 * FileLayout in order. LoadConfig checks the header and version, then walks the same layout into a
 * copy, zeroing fields the file's version predates. It assigns the result only when every read
 * succeeded.
 */
#include "model/config_file.h"

#include "model/codepage.h"
#include "model/constants.h"
#include "model/file_layout.h"
#include "model/number_text.h"

#include <QtEndian>
#include <bit>
#include <cstring>

namespace q720 {

namespace {

// Appends fields to a growing buffer in file order; integers and reals go out as little-endian
// bytes, a real by its bit pattern.
class Writer {
public:
    void Byte(uint8_t v) { out_.append(static_cast<char>(v)); }
    void Int32(int32_t v) { Raw(qToLittleEndian(v)); }
    void Real(double v) { Raw(qToLittleEndian(std::bit_cast<uint64_t>(v))); }
    void Text(const QByteArray& s) {
        const auto n = static_cast<uint32_t>(s.size());
        // Lengths below 255 take one byte; up to 0xFFFD they take 0xFF and then 16 bits; longer
        // ones take 0xFF, 0xFFFF and then 32 bits. A 300-byte text starts FF 2C 01. A 16-bit
        // length of 0xFFFE is never written, because the reader takes it as the mark of a wide
        // text.
        if (n < 0xFF) {
            Byte(static_cast<uint8_t>(n));
        } else if (n < 0xFFFE) {
            Byte(0xFF);
            Raw(qToLittleEndian(static_cast<uint16_t>(n)));
        } else {
            Byte(0xFF);
            Raw(qToLittleEndian(uint16_t{0xFFFF}));
            Raw(qToLittleEndian(n));
        }
        out_.append(s);
    }
    // A field of the parameter set, by the type of its member.
    void Put(uint8_t v) { Byte(v); }
    void Put(int32_t v) { Int32(v); }
    void Put(double v) { Real(v); }
    void Put(const QByteArray& s) { Text(s); }

    // Moves the buffer out, leaving the writer empty.
    QByteArray Take() { return std::move(out_); }

private:
    template <typename T> void Raw(T v) {
        out_.append(reinterpret_cast<const char*>(&v), sizeof v);
    }
    QByteArray out_;
};

// Reads little-endian fields; once past the end every read fails and stays failed.
class Reader {
public:
    // Keeps only a reference, so the bytes must outlive the reader.
    explicit Reader(const QByteArray& bytes) : data_(bytes) {}

    bool Ok() const { return ok_; }
    uint8_t Byte() { return Raw<uint8_t>(); }
    int32_t Int32() { return qFromLittleEndian(Raw<int32_t>()); }
    double Real() { return std::bit_cast<double>(qFromLittleEndian(Raw<uint64_t>())); }

    QByteArray Text() {
        bool wide = false;
        qint64 length = Length(wide);
        // A claimed length is checked against what the file still holds before anything is
        // allocated for it.
        const qint64 bytes = wide ? length * 2 : length;
        if (!ok_ || bytes > Remaining()) {
            ok_ = false;
            return {};
        }
        const char* p = data_.constData() + pos_;
        pos_ += bytes;
        if (!wide)
            return QByteArray(p, bytes);
        // Each 16-bit unit becomes one QChar, and the text is returned through ToCp1252 rather
        // than as the raw units.
        QString text(length, Qt::Uninitialized);
        for (qint64 i = 0; i < length; ++i)
            text[i] = QChar(qFromLittleEndian<uint16_t>(p + 2 * i));
        return ToCp1252(text);
    }

    void Get(uint8_t& v) { v = Byte(); }
    void Get(int32_t& v) { v = Int32(); }
    void Get(double& v) { v = Real(); }
    void Get(QByteArray& s) { s = Text(); }

private:
    qint64 Remaining() const { return data_.size() - pos_; }

    template <typename T> T Raw() {
        // A failed read yields zero, so callers can read on and check Ok once at the end.
        T v{};
        if (!ok_ || Remaining() < qint64(sizeof v)) {
            ok_ = false;
            return v;
        }
        std::memcpy(&v, data_.constData() + pos_, sizeof v);
        pos_ += sizeof v;
        return v;
    }

    // Decodes the forms the Writer produces plus the 0xFFFE mark. For example, FF FE FF 03 is a
    // wide text of three characters.
    qint64 Length(bool& wide) {
        uint8_t b = Byte();
        if (b < 0xFF)
            return b;
        uint16_t w = qFromLittleEndian(Raw<uint16_t>());
        if (w == 0xFFFE) {
            // Marks a text of 16-bit characters; its length follows in the same forms.
            wide = true;
            b = Byte();
            if (b < 0xFF)
                return b;
            w = qFromLittleEndian(Raw<uint16_t>());
        }
        if (w < 0xFFFF)
            return w;
        return qFromLittleEndian(Raw<uint32_t>());
    }

    const QByteArray& data_;
    qint64 pos_ = 0;
    bool ok_ = true;
};

QByteArray HeaderText() {
    return QByteArray(kDeviceName) + kFileHeaderSuffix;
}

// The version decides the layout, so a text with no number in front ("abc", "", "nan") would
// read every later field from the wrong place.
bool StartsWithNumber(const QByteArray& text) {
    qsizetype i = 0;
    // strchr also matches the terminating zero, so a zero byte has to stop the skip explicitly.
    while (i < text.size() && text[i] != '\0' && std::strchr(" \t\n\v\f\r", text[i]))
        ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    if (i < text.size() && text[i] == '.')
        ++i;
    // One sign and one leading point may come before the digit: " 1.15" and "-.5" pass, while "+",
    // "." and "abc" fail.
    return i < text.size() && text[i] >= '0' && text[i] <= '9';
}

} // namespace

QByteArray StoreConfig(const CConfig& config) {
    Writer w;
    w.Text(HeaderText());
    w.Text(kFileFormatVersion);
    for (const FileField& field : FileLayout())
        VisitElement(config, field.member, field.element,
                     [&w](const auto& value) { w.Put(value); });
    return w.Take();
}

ConfigLoadResult LoadConfig(const QByteArray& bytes, CConfig& config) {
    using Status = ConfigLoadResult::Status;
    // Status starts as Truncated, so every early return that sets no status reports a short file
    // or a version text that is no number.
    ConfigLoadResult result;
    Reader r(bytes);

    const QByteArray header = r.Text();
    if (!r.Ok()) {
        result.status = Status::Truncated;
        return result;
    }
    if (header != HeaderText()) {
        result.status = Status::NotConfigFile;
        return result;
    }
    result.version = r.Text();
    if (!r.Ok() || !StartsWithNumber(result.version))
        return result;
    const double version = TextToReal(result.version);
    // Versions compare as numbers: "1.16" is refused as newer, while "1.14" is loaded with its
    // later fields zeroed.
    if (version > TextToReal(QByteArray(kFileFormatVersion))) {
        result.status = Status::NewerVersion;
        return result;
    }

    // Fields are read into a copy, so a file that ends midway leaves config as it was.
    CConfig c = config;
    for (const FileField& field : FileLayout())
        VisitElement(c, field.member, field.element, [&](auto& value) {
            // A field the file predates reads as zero: the sensor input of older files is the
            // analog one.
            if (field.HeldBy(version))
                r.Get(value);
            else
                value = std::remove_cvref_t<decltype(value)>{};
        });
    if (!r.Ok())
        return result;

    config = c;
    result.status = Status::Ok;
    return result;
}

} // namespace q720
