#pragma once

#include "storage/field_info.h"
#include "storage/statement.h"

#include <QString>

namespace zorvex {

class Dialect;

// Conditions that compare a field with a value typed or picked by the user: the field name is
// quoted, the value bound in the field's own type (大于 5 on a number field finds 10), and a LIKE
// pattern matches the value literally.
namespace TypedCompare {

// `text` with `\`, `%` and `_` preceded by `\`, for a LIKE pattern escaped with `\`.
QString likeEscaped(const QString& text);
// The value `text` stands for in `field`: a number for number fields, checked dates for date
// fields, the text itself otherwise. Throws Error when the text is not a value of that type.
QVariant boundValue(const FieldInfo& field, const QString& text);
// "field <op> ?" with the value bound in the field's type; `op` is one of = <> > >= < <=.
Condition compare(const Dialect& dialect, const FieldInfo& field, const QString& op, const QString& text);
// Equality that also finds the rows where the field is NULL when `text` is empty, since an
// empty value and a missing one look the same in a list.
Condition equalsShown(const Dialect& dialect, const FieldInfo& field, const QString& text);

} // namespace TypedCompare

} // namespace zorvex
