#pragma once

#include <QString>
#include <QStringList>

namespace zorvex {

class ImportMapping;
class RowShaper;

// What `zorvex import --dry-run` prints: the pairing of every column (with how it was paired)
// and rows as they would be stored. Line breaks inside values are shown as \n.
namespace ImportPreview {

QStringList pairingLines(const ImportMapping& mapping, const RowShaper& shaper);
QStringList rowLines(const RowShaper& shaper, int line, const QStringList& cells);

} // namespace ImportPreview

} // namespace zorvex
