/*
 * Lets GoogleTest print QString and QByteArray readably in failure messages; because they sit in
 * Qt's namespace, argument lookup finds these overloads.
 */
#pragma once

#include <QByteArray>
#include <QString>
#include <ostream>

// Readable Qt strings in test failure messages.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QByteArray& b, std::ostream* os) {
    *os << '"';
    for (char c : b) {
        auto u = static_cast<unsigned char>(c);
        // Bytes 0x20 to 0x7E print as themselves; any other byte, such as 0x0A, prints as \x0a.
        if (u >= 0x20 && u < 0x7F) {
            *os << c;
        } else {
            const char* hex = "0123456789abcdef";
            *os << "\\x" << hex[u >> 4] << hex[u & 15];
        }
    }
    *os << '"';
}
QT_END_NAMESPACE
