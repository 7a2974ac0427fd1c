#include "model/string_table.h"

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
    return QString::fromUtf8(Table().value(id, ""));
}

} // namespace q720
