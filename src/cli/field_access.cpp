/*
 * Converts configuration fields to text and back for the command line. It produces display and
 * listing text, a JSON form of the whole configuration, and the text that reproduces a value
 * through set. It applies FIELD=VALUE assignments under the dialogs' entry rules and checks a
 * whole configuration against its dialog rules and code tables. Fields are walked through
 * ConfigFields, and each field's member variant is visited by its type: QByteArray, double,
 * int32_t, uint8_t and arrays of four. ApplyAssignments works on a copy and writes it back only
 * when every assignment parses and passes its checks.
 */
#include "cli/field_access.h"

#include "entry/dialog_rules.h"
#include "entry/field_check.h"
#include "entry/field_text.h"
#include "entry/formats.h"
#include "entry/printable_text.h"
#include "model/codepage.h"

#include <QRegularExpression>
#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

namespace q720::cli {

namespace {

// Codes show their number and, where the field has a table, the code's text.
QString CodeDisplay(const ConfigField& field, uint8_t code) {
    // The number comes first. A field with a table adds its text after two blanks in parentheses,
    // or "(unknown code)" when the table gives empty text for the code.
    QString text = QString::number(code);
    if (field.HasCodeTable()) {
        QString meaning = CodeText(field, code);
        text += meaning.isEmpty() ? QStringLiteral("  (unknown code)")
                                  : QStringLiteral("  (") + meaning + QLatin1Char(')');
    }
    return text;
}

} // namespace

QByteArray JsonText(const QString& text) {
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

namespace {

// The stored bytes are read as code page 1252 before escaping.
QByteArray JsonString(const QByteArray& bytes) {
    return JsonText(FromCp1252(bytes));
}

// NaN and the infinities have no JSON number, so they become strings. Any other value gets
// to_chars' shortest form, which reads back to the same double.
QByteArray JsonReal(double v) {
    if (std::isnan(v))
        return "\"NaN\"";
    if (std::isinf(v))
        return v > 0 ? "\"Infinity\"" : "\"-Infinity\"";
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, v); // shortest exact form
    return QByteArray(buffer, result.ptr - buffer);
}

// Byte strings, reals and integers each have their own form; a uint8_t counts as integral and
// prints as a number. Arrays recurse, so four bytes 1, 2, 3, 4 give "[1, 2, 3, 4]".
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

// The trimmed text must be nonempty, fully consumed by from_chars and finite. from_chars refuses a
// leading '+' and an out-of-range exponent. "nan" and "inf" parse but fail isfinite, and
// characters outside Latin-1 become '?', which stops the parse.
bool ParseReal(const QString& text, double& value) {
    QByteArray t = text.trimmed().toLatin1();
    auto result = std::from_chars(t.constData(), t.constData() + t.size(), value);
    return !t.isEmpty() && result.ec == std::errc{} && result.ptr == t.constData() + t.size() &&
           std::isfinite(value);
}

// Base 10 after trimming; toLongLong reports failure on overflow or stray characters, and the
// result must lie within min and max inclusive.
bool ParseInteger(const QString& text, qint64 min, qint64 max, qint64& value) {
    bool ok = false;
    value = text.trimmed().toLongLong(&ok, 10);
    return ok && value >= min && value <= max;
}

} // namespace

// Only Code-format fields held as a byte or as four bytes get CodeDisplay; every other case falls
// back to ValueText.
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

// The heading's pairs come first, then every element of every field in table order. Each label is
// padded to 34 characters and only the value is passed through PrintableText.
QString ParameterListing(const CConfig& config,
                         const std::vector<std::pair<QString, QString>>& heading) {
    QString out;
    // A name's line break or NUL would otherwise forge or cut the listing.
    const auto line = [&out](const QString& label, const QString& value) {
        out += label.leftJustified(34) + PrintableText(value) + QLatin1Char('\n');
    };
    for (const auto& [label, value] : heading)
        line(label, value);
    for (const ConfigField& field : ConfigFields())
        for (int i = 0; i < field.Count(); ++i)
            line(ElementLabel(field, i), DisplayText(config, field, i));
    return out;
}

// formatVersion comes first, then one key per field in table order. Values are the raw members, so
// codes appear as numbers without their text.
QByteArray ConfigJson(const CConfig& config, const QByteArray& formatVersion) {
    QByteArray out = "{\n  \"formatVersion\": " + JsonString(formatVersion);
    for (const ConfigField& field : ConfigFields()) {
        out += ",\n  \"" + QByteArray(field.name) + "\": ";
        out += std::visit([&](auto member) { return JsonValue(config.*member); }, field.member);
    }
    return out + "\n}\n";
}

namespace {

// One parsed FIELD[INDEX]=VALUE; index is 0 for a field that is not an array.
struct Assignment {
    const ConfigField* field;
    int index;
    QString text;
};

// A value that its dialog takes as typed text, so that the entry rules judge it.
bool IsTyped(const ConfigField& field, int index) {
    return field.keystroke.rule != KeystrokeRule::None && field.IsChecked(index);
}

// The name is letters and digits and the index is digits only. The value is the whole rest, line
// breaks included. An array needs exactly one digit from 0 to 3, so X[03] and X[7] are both
// refused, while a plain field refuses any index.
bool ParseAssignment(const QString& assignment, Assignment& out, QString& error) {
    static const QRegularExpression pattern(
        QStringLiteral("^([A-Za-z0-9]+)(?:\\[(\\d+)\\])?=(.*)$"),
        QRegularExpression::DotMatchesEverythingOption);
    const auto match = pattern.match(assignment);
    if (!match.hasMatch()) {
        error = QStringLiteral("'%1' is not of the form FIELD=VALUE").arg(assignment);
        return false;
    }
    const QString name = match.captured(1);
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
    out = {field, index, match.captured(3)};
    return true;
}

// Values no dialog lets people type: codes, the protection bytes, reals carried unedited.
bool StoreUntyped(CConfig& config, const Assignment& a, QString& error) {
    // Byte strings cannot be set this way. Reals go through ParseReal. An int32 accepts its full
    // range, a code field 0 to codeCount - 1 (0 to 4 for five codes), and any other byte 0 to 255.
    const QString name = QString::fromLatin1(a.field->name);
    return std::visit(
        [&](auto member) -> bool {
            auto& v = config.*member;
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, QByteArray>) {
                error = QStringLiteral("%1 cannot be set").arg(name);
                return false;
            } else if constexpr (std::is_same_v<T, double> ||
                                 std::is_same_v<T, std::array<double, 4>>) {
                double d = 0;
                if (!ParseReal(a.text, d)) {
                    error = QStringLiteral("%1 takes a number, not '%2'").arg(name, a.text);
                    return false;
                }
                if constexpr (std::is_same_v<T, double>)
                    config.SetIfChanged(v, d);
                else
                    config.SetIfChanged(v[a.index], d);
            } else {
                constexpr bool isInt32 = std::is_same_v<T, int32_t>;
                const bool isCode = a.field->HasCodeTable();
                const qint64 min = isInt32 ? std::numeric_limits<int32_t>::min() : 0;
                const qint64 max = isInt32  ? std::numeric_limits<int32_t>::max()
                                   : isCode ? a.field->codeCount - 1
                                            : 255;
                qint64 n = 0;
                if (!ParseInteger(a.text, min, max, n)) {
                    error = QStringLiteral("%1 takes %2 from %3 to %4, not '%5'")
                                .arg(name, isCode ? QStringLiteral("a code ('show' lists them)")
                                                  : QStringLiteral("a whole number"))
                                .arg(min)
                                .arg(max)
                                .arg(a.text);
                    return false;
                }
                if constexpr (isInt32)
                    config.SetIfChanged(v, static_cast<int32_t>(n));
                else if constexpr (std::is_same_v<T, uint8_t>)
                    config.SetIfChanged(v, static_cast<uint8_t>(n));
                else
                    config.SetIfChanged(v[a.index], static_cast<uint8_t>(n));
            }
            return true;
        },
        a.field->member);
}

// Stores a text that passed the rules as the dialog converts it.
void StoreTyped(CConfig& config, const Assignment& a) {
    // Called only after every check has passed; the text is converted with TextToReal or
    // TextToLong, the dialog's own conversions.
    const QByteArray text = a.text.toLatin1();
    std::visit(
        [&](auto member) {
            auto& v = config.*member;
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, QByteArray>)
                config.SetIfChanged(v, text);
            else if constexpr (std::is_same_v<T, double>)
                config.SetIfChanged(v, TextToReal(text));
            else if constexpr (std::is_same_v<T, std::array<double, 4>>)
                config.SetIfChanged(v[a.index], TextToReal(text));
            else if constexpr (std::is_same_v<T, int32_t>)
                config.SetIfChanged(v, TextToLong(text));
            else if constexpr (std::is_same_v<T, uint8_t>)
                config.SetIfChanged(v, static_cast<uint8_t>(TextToLong(text)));
            else
                config.SetIfChanged(v[a.index], static_cast<uint8_t>(TextToLong(text)));
        },
        a.field->member);
}

// The control of each element, indexed like the field's elements.
int Control(const ConfigField& field, int index) {
    return field.controls[size_t(index)];
}

// Fields without a code table are not checked.
void CheckCode(const CConfig& config, const ConfigField& field, int index) {
    if (field.HasCodeTable())
        CheckFieldCode(field, index, Control(field, index), CodeOf(config, field, index));
}

} // namespace

// Untyped values go into the copy at once; typed ones are collected. All keystroke checks then
// run, then all range checks, then the pair checks. A parse or untyped failure sets error. A
// failed check reports its own message through messages and leaves error as it was. In every
// failure config stays unchanged.
bool ApplyAssignments(CConfig& config, const QStringList& assignments, IUserMessages& messages,
                      QString& error) {
    CConfig changed = config;
    std::vector<Assignment> typed;
    for (const QString& text : assignments) {
        Assignment a{};
        if (!ParseAssignment(text, a, error))
            return false;
        if (!IsTyped(*a.field, a.index)) {
            if (!StoreUntyped(changed, a, error))
                return false;
            continue;
        }
        // A field given twice keeps its last value, as a retyped field does.
        std::erase_if(
            typed, [&](const Assignment& t) { return t.field == a.field && t.index == a.index; });
        typed.push_back(a);
    }
    // The table is one array, so pointer order is field-table order.
    std::stable_sort(typed.begin(), typed.end(), [](const Assignment& x, const Assignment& y) {
        return x.field != y.field ? x.field < y.field : x.index < y.index;
    });
    auto given = [&](const ConfigField& field, int index) -> const Assignment* {
        for (const Assignment& t : typed)
            if (t.field == &field && t.index == index)
                return &t;
        return nullptr;
    };
    // A side not given is checked as its dialog shows the stored value.
    auto textOf = [&](const ConfigField& field, int index) {
        const Assignment* a = given(field, index);
        return a ? a->text.toLatin1() : ValueText(config, field, index).toLatin1();
    };

    try {
        for (const Assignment& a : typed)
            CheckFieldKeystroke(*a.field, a.index, Control(*a.field, a.index), a.text.toLatin1());
        for (const Assignment& a : typed)
            CheckFieldRange(*a.field, a.index, Control(*a.field, a.index), a.text.toLatin1());
        // A pair is checked for each element where either side was given. For example, when only
        // the high side is assigned, the low side is taken from the original configuration's
        // ValueText.
        for (const ConfigField& low : ConfigFields()) {
            if (low.pair.highField == nullptr)
                continue;
            const ConfigField& high = *FindConfigField(low.pair.highField);
            for (int i = 0; i < low.Count(); ++i)
                if (given(low, i) || given(high, i))
                    CheckFieldPair(low, i, Control(low, i), textOf(low, i), textOf(high, i));
        }
    } catch (const CQXException& e) {
        e.ReportError(messages);
        return false;
    }
    // Storing waits until every check has passed, so a later failure cannot leave earlier values
    // half applied.
    for (const Assignment& a : typed)
        StoreTyped(changed, a);
    config = changed;
    return true;
}

namespace {

// Comparing bits is exact and keeps -0.0 apart from 0.0.
bool ReadsBackAs(const QByteArray& text, double value) {
    return std::bit_cast<uint64_t>(TextToReal(text)) == std::bit_cast<uint64_t>(value);
}

QByteArray ShortestReal(double value, std::chars_format format) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, format);
    return QByteArray(buffer, result.ptr - buffer);
}

// A typed real: the first of its exact shortest forms that the keystroke rule lets through.
QString TypedReal(const CConfig& config, const ConfigField& field, int index, double value) {
    // The general form is tried before the scientific one, and a form counts only if it reads back
    // bit for bit and passes the keystroke rule. When neither does, the dialog's display text is
    // returned, which need not read back as the same value.
    for (const auto format : {std::chars_format::general, std::chars_format::scientific}) {
        const QByteArray text = ShortestReal(value, format);
        if (!ReadsBackAs(text, value))
            continue;
        try {
            CheckFieldKeystroke(field, index, Control(field, index), text);
            return QString::fromLatin1(text);
        } catch (const CQXException&) {
        }
    }
    return ValueText(config, field, index);
}

} // namespace

// Integers use QString::number. Untyped reals use the shortest general form, which ParseReal reads
// back to the same double. Typed reals go through TypedReal so that the keystroke check in
// ApplyAssignments accepts them.
QString AssignableText(const CConfig& config, const ConfigField& field, int index) {
    const bool typed = IsTyped(field, index);
    QString text;
    VisitElement(config, field.member, index, [&](const auto& v) {
        using T = std::remove_cvref_t<decltype(v)>;
        if constexpr (std::is_same_v<T, QByteArray>)
            text = QString::fromLatin1(v); // set takes the text's bytes as Latin-1
        else if constexpr (std::is_same_v<T, double>)
            text = typed ? TypedReal(config, field, index, v)
                         : QString::fromLatin1(ShortestReal(v, std::chars_format::general));
        else
            text = QString::number(v);
    });
    return text;
}

// Runs the rules of each configuration dialog and reports each failure through messages. The count
// is the number of dialogs whose rules failed, so 0 means all of them passed.
int CheckDialogRules(const CConfig& config, IUserMessages& messages) {
    int broken = 0;
    for (ConfigDialog dialog : kConfigurationDialogs) {
        try {
            RunDialogRules(dialog, config, true);
        } catch (const CQXException& e) {
            e.ReportError(messages);
            ++broken;
        }
    }
    return broken;
}

// Checks every element of every code-table field against its table. Each element outside the table
// is reported and counted, so 0 means none is outside.
int CheckCodeTables(const CConfig& config, IUserMessages& messages) {
    int outside = 0;
    for (const ConfigField& field : ConfigFields())
        for (int i = 0; i < field.Count(); ++i) {
            try {
                CheckCode(config, field, i);
            } catch (const CQXException& e) {
                e.ReportError(messages);
                ++outside;
            }
        }
    return outside;
}

} // namespace q720::cli
