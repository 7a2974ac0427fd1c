#include "model/string_table.h"

#include <QCoreApplication>
#include <QHash>

namespace q720 {

namespace {

const QHash<int, const char*>& Table() {
    static const QHash<int, const char*> table{
#define Q720_STRING(name, number, text) {number, text},
#include "string_table.inc"
#undef Q720_STRING
    };
    return table;
}

} // namespace

QString LoadText(int id) {
    const char* text = Table().value(id, "");
    // Without an installed translator (q720ctl) this is the English text itself.
    return *text ? QCoreApplication::translate(kStringTableContext, text) : QString();
}

namespace text {
QString Text(const char* text) {
    return QCoreApplication::translate(kStringTableContext, text);
}
} // namespace text

} // namespace q720
