#pragma once

#include "pages/page_kind.h"
#include "storage/field_info.h"

#include <QString>
#include <QStringList>

namespace zorvex {

// The fields an entry panel shows, in the order the user chose them: set/khzlFieldList.dat for
// orders, set/FxrFieldList.dat for senders, one GBK name a line. Building a panel only reads the
// file; the field-order dialog's 保存 is the one writer, so a table with other columns never
// destroys the order chosen for another.
namespace EditFieldList {

// The page's list file relative to AppDir (orders and senders only).
QString fileFor(PageKind kind);
// The names the file holds, empty lines left out; empty when the file is missing or cannot be
// read as text, so the panel falls back to every field.
QStringList read(const QString& path);
// Writes the names whole. Throws Error when the file cannot be written.
void write(const QString& path, const QStringList& names);
// The fields of `tableFields` named by `listed`, in the list's order (letter case ignored, each
// field once); every field in table order when the list names none of them.
FieldList arrange(const FieldList& tableFields, const QStringList& listed);

} // namespace EditFieldList

} // namespace zorvex
