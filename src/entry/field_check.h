#pragma once

#include "entry/input_check.h"
#include "model/config_fields.h"

#include <QByteArray>
#include <QString>

// The entry rules of the field table applied to one element's text, for the dialogs and
// q720ctl. Each throws as CInputCheck does, with the element's caption prefix already filled;
// elements the table leaves unchecked, and fields without the rule, pass.
namespace q720 {

// "Limit 1 : " for element 0 of a field with a caption prefix; empty for other fields.
QString FieldCaptionPrefix(const ConfigField& field, int element);

void CheckFieldKeystroke(const ConfigField& field, int element, int control,
                         const QByteArray& text);
void CheckFieldRange(const ConfigField& field, int element, int control, const QByteArray& text);
// A code of a field with a code table must be one of its entries; the refusal reads as the
// range rule's, with the table's first and last code as the bounds.
void CheckFieldCode(const ConfigField& field, int element, int control, int code);
// The low/high rule of a field that is the low end of a pair, given both ends' texts.
void CheckFieldPair(const ConfigField& lowField, int element, int control,
                    const QByteArray& lowText, const QByteArray& highText);

} // namespace q720
