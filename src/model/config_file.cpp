#include "model/config_file.h"

#include "entry/formats.h"
#include "model/codepage.h"
#include "model/constants.h"

#include <QtEndian>
#include <bit>
#include <cstring>

namespace q720 {

namespace {

class Writer {
public:
    void Byte(uint8_t v) { out_.append(static_cast<char>(v)); }
    void Int32(int32_t v) { Raw(qToLittleEndian(v)); }
    void Real(double v) { Raw(qToLittleEndian(std::bit_cast<uint64_t>(v))); }
    void Text(const QByteArray& s) {
        const auto n = static_cast<uint32_t>(s.size());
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
        QString text(length, Qt::Uninitialized);
        for (qint64 i = 0; i < length; ++i)
            text[i] = QChar(qFromLittleEndian<uint16_t>(p + 2 * i));
        return ToCp1252(text);
    }

private:
    qint64 Remaining() const { return data_.size() - pos_; }

    template <typename T> T Raw() {
        T v{};
        if (!ok_ || Remaining() < qint64(sizeof v)) {
            ok_ = false;
            return v;
        }
        std::memcpy(&v, data_.constData() + pos_, sizeof v);
        pos_ += sizeof v;
        return v;
    }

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
    while (i < text.size() && text[i] != '\0' && std::strchr(" \t\n\v\f\r", text[i]))
        ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    if (i < text.size() && text[i] == '.')
        ++i;
    return i < text.size() && text[i] >= '0' && text[i] <= '9';
}

} // namespace

QByteArray StoreConfig(const CConfig& c) {
    Writer w;
    w.Text(HeaderText());
    w.Text(kFileFormatVersion);
    w.Text(c.configName);
    w.Real(c.machineFactor);
    w.Byte(c.fixTime);
    w.Byte(c.displayMode);
    w.Real(c.minDisplayedActual);
    w.Real(c.sensorSupply);
    w.Real(c.triggerLevel);
    w.Real(c.sensorCurrentMin);
    w.Real(c.sensorCurrentMax);
    w.Byte(c.alarmDefinition);
    w.Byte(c.sensorType);
    w.Byte(c.sensorInput);
    w.Real(c.outputZero);
    w.Real(c.outputFull);
    w.Byte(c.outputRange);
    w.Real(c.outputTimeConstant);
    for (int k = 0; k < 4; ++k) {
        w.Real(c.limitLow[k]);
        w.Real(c.limitHigh[k]);
        w.Byte(c.limitMode[k]);
        w.Byte(c.limitStatus[k]);
    }
    w.Byte(c.relayA);
    w.Byte(c.relayB);
    w.Byte(c.acknowledgeA);
    w.Byte(c.acknowledgeB);
    w.Byte(c.relay3A);
    w.Byte(c.relay3B);
    w.Byte(c.relay4A);
    w.Byte(c.relay4B);
    w.Byte(c.actuatorSelection);
    w.Int32(c.delayTime);
    w.Byte(c.protectionBits1);
    w.Byte(c.protectionBits2);
    w.Byte(c.protectionBits3);
    w.Byte(c.protectionBits4);
    w.Int32(c.passNumber);
    return w.Take();
}

ConfigLoadResult LoadConfig(const QByteArray& bytes, CConfig& config) {
    using Status = ConfigLoadResult::Status;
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
    if (version > TextToReal(QByteArray(kFileFormatVersion))) {
        result.status = Status::NewerVersion;
        return result;
    }

    CConfig c = config;
    c.configName = r.Text();
    c.machineFactor = r.Real();
    c.fixTime = r.Byte();
    c.displayMode = r.Byte();
    c.minDisplayedActual = r.Real();
    c.sensorSupply = r.Real();
    c.triggerLevel = r.Real();
    c.sensorCurrentMin = r.Real();
    c.sensorCurrentMax = r.Real();
    c.alarmDefinition = r.Byte();
    c.sensorType = r.Byte();
    // Files up to version 1.14 predate the sensor input choice: those sensors are analog.
    c.sensorInput = version > 1.14 ? r.Byte() : 0;
    c.outputZero = r.Real();
    c.outputFull = r.Real();
    c.outputRange = r.Byte();
    c.outputTimeConstant = r.Real();
    for (int k = 0; k < 4; ++k) {
        c.limitLow[k] = r.Real();
        c.limitHigh[k] = r.Real();
        c.limitMode[k] = r.Byte();
        c.limitStatus[k] = r.Byte();
    }
    c.relayA = r.Byte();
    c.relayB = r.Byte();
    c.acknowledgeA = r.Byte();
    c.acknowledgeB = r.Byte();
    c.relay3A = r.Byte();
    c.relay3B = r.Byte();
    c.relay4A = r.Byte();
    c.relay4B = r.Byte();
    c.actuatorSelection = r.Byte();
    c.delayTime = r.Int32();
    c.protectionBits1 = r.Byte();
    c.protectionBits2 = r.Byte();
    c.protectionBits3 = r.Byte();
    c.protectionBits4 = r.Byte();
    c.passNumber = r.Int32();
    if (!r.Ok())
        return result;

    config = c;
    result.status = Status::Ok;
    return result;
}

} // namespace q720
