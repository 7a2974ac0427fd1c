#include "cli/field_access.h"

#include "entry/field_text.h"
#include "entry/formats.h"
#include "model/codepage.h"

#include <QRegularExpression>
#include <charconv>
#include <cmath>
#include <limits>

namespace q720::cli {

namespace {

// Codes show their number and, where the field has a table, the code's text.
QString CodeDisplay(const ConfigField& field, uint8_t code) {
    QString text = QString::number(code);
    if (field.HasCodeTable()) {
        QString meaning = CodeText(field, code);
        text += meaning.isEmpty() ? QStringLiteral("  (unknown code)")
                                  : QStringLiteral("  (") + meaning + QLatin1Char(')');
    }
    return text;
}

QByteArray JsonString(const QByteArray& bytes) {
    QString text = FromCp1252(bytes);
    QByteArray out = "\"";
    for (QChar ch : text) {
        char16_t u = ch.unicode();
        if (u == '"' || u == '\\') {
            out += '\\';
            out += char(u);
        } else if (u < 0x20 || u >= 0x7F) {
            out += FormatC("\\u%04x", unsigned(u));
        } else {
            out += char(u);
        }
    }
    return out + '"';
}

QByteArray JsonReal(double v) {
    if (std::isnan(v))
        return "\"NaN\"";
    if (std::isinf(v))
        return v > 0 ? "\"Infinity\"" : "\"-Infinity\"";
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, v); // shortest exact form
    return QByteArray(buffer, result.ptr - buffer);
}

template <typename T> QByteArray JsonValue(const T& v) {
    if constexpr (std::is_same_v<T, QByteArray>)
        return JsonString(v);
    else if constexpr (std::is_same_v<T, double>)
        return JsonReal(v);
    else if constexpr (std::is_integral_v<T>)
        return QByteArray::number(v);
    else {
        QByteArray out = "[";
        for (size_t i = 0; i < v.size(); ++i)
            out += (i ? ", " : "") + JsonValue(v[i]);
        return out + "]";
    }
}

bool ParseReal(const QString& text, double& value) {
    QByteArray t = text.trimmed().toLatin1();
    auto result = std::from_chars(t.constData(), t.constData() + t.size(), value);
    return !t.isEmpty() && result.ec == std::errc{} && result.ptr == t.constData() + t.size() &&
           std::isfinite(value);
}

bool ParseInteger(const QString& text, qint64 min, qint64 max, qint64& value) {
    bool ok = false;
    value = text.trimmed().toLongLong(&ok, 10);
    return ok && value >= min && value <= max;
}

bool ValidName(const QString& text, int maxCharacters) {
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z0-9_-]*")));
    return text.size() <= maxCharacters && pattern.match(text).hasMatch();
}

} // namespace

QString DisplayText(const CConfig& config, const ConfigField& field, int index) {
    if (field.format != ValueFormat::Code)
        return ValueText(config, field, index);
    return std::visit(
        [&](auto member) -> QString {
            const auto& v = config.*member;
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, uint8_t>)
                return CodeDisplay(field, v);
            else if constexpr (std::is_same_v<T, std::array<uint8_t, 4>>)
                return CodeDisplay(field, v[index]);
            else
                return ValueText(config, field, index);
        },
        field.member);
}

QByteArray ConfigJson(const CConfig& config, const QByteArray& formatVersion) {
    QByteArray out = "{\n  \"formatVersion\": " + JsonString(formatVersion);
    for (const ConfigField& field : ConfigFields()) {
        out += ",\n  \"" + QByteArray(field.name) + "\": ";
        out += std::visit([&](auto member) { return JsonValue(config.*member); }, field.member);
    }
    return out + "\n}\n";
}

bool ApplyAssignment(CConfig& config, const QString& assignment, QString& error) {
    static const QRegularExpression pattern(
        QStringLiteral("^([A-Za-z0-9]+)(?:\\[(\\d+)\\])?=(.*)$"),
        QRegularExpression::DotMatchesEverythingOption);
    const auto match = pattern.match(assignment);
    if (!match.hasMatch()) {
        error = QStringLiteral("'%1' is not of the form FIELD=VALUE").arg(assignment);
        return false;
    }
    const QString name = match.captured(1);
    const QString valueText = match.captured(3);
    const ConfigField* field = FindConfigField(name.toStdString());
    if (!field) {
        error = QStringLiteral("unknown field '%1'").arg(name);
        return false;
    }
    int index = 0;
    if (field->IsArray()) {
        if (!match.hasCaptured(2)) {
            error = QStringLiteral("'%1' has four elements: write %1[0] to %1[3]").arg(name);
            return false;
        }
        index = match.captured(2).toInt();
        if (index > 3 || match.captured(2).size() > 1) {
            error = QStringLiteral("'%1' has the elements 0 to 3").arg(name);
            return false;
        }
    } else if (match.hasCaptured(2)) {
        error = QStringLiteral("'%1' is not an array").arg(name);
        return false;
    }

    return std::visit(
        [&](auto member) -> bool {
            auto& v = config.*member;
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, QByteArray>) {
                const int maxCharacters = field->keystroke.first;
                if (!ValidName(valueText, maxCharacters)) {
                    error = QStringLiteral("%1 takes at most %2 letters, digits, '-' or '_'")
                                .arg(name)
                                .arg(maxCharacters);
                    return false;
                }
                config.SetIfChanged(v, valueText.toLatin1());
            } else if constexpr (std::is_same_v<T, double> ||
                                 std::is_same_v<T, std::array<double, 4>>) {
                double d = 0;
                if (!ParseReal(valueText, d)) {
                    error = QStringLiteral("%1 takes a number, not '%2'").arg(name, valueText);
                    return false;
                }
                if constexpr (std::is_same_v<T, double>)
                    config.SetIfChanged(v, d);
                else
                    config.SetIfChanged(v[index], d);
            } else {
                constexpr bool isInt32 = std::is_same_v<T, int32_t>;
                const qint64 min = isInt32 ? std::numeric_limits<int32_t>::min() : 0;
                const qint64 max = isInt32 ? std::numeric_limits<int32_t>::max() : 255;
                qint64 n = 0;
                if (!ParseInteger(valueText, min, max, n)) {
                    error = QStringLiteral("%1 takes a whole number from %2 to %3, not '%4'")
                                .arg(name)
                                .arg(min)
                                .arg(max)
                                .arg(valueText);
                    return false;
                }
                if constexpr (isInt32)
                    config.SetIfChanged(v, static_cast<int32_t>(n));
                else if constexpr (std::is_same_v<T, uint8_t>)
                    config.SetIfChanged(v, static_cast<uint8_t>(n));
                else
                    config.SetIfChanged(v[index], static_cast<uint8_t>(n));
            }
            return true;
        },
        field->member);
}

} // namespace q720::cli
