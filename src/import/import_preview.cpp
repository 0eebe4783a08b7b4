#include "import/import_preview.h"

#include "import/import_mapping.h"
#include "import/row_shaper.h"

namespace zorvex {

namespace ImportPreview {

QStringList pairingLines(const ImportMapping& mapping, const RowShaper& shaper)
{
    QStringList lines{QStringLiteral("对应关系：")};
    for (int row = 0; row < mapping.rowCount(); ++row) {
        const QString field = mapping.fieldOf(row);
        lines.append(field.isEmpty()
                         ? QStringLiteral("第%1列“%2” → 不导入").arg(row + 1).arg(mapping.columnName(row))
                         : QStringLiteral("第%1列“%2” → %3（%4）")
                               .arg(row + 1)
                               .arg(mapping.columnName(row), field, ImportMapping::pairingText(mapping.pairing(row))));
    }
    for (const RowShaper::Target& target : shaper.targets()) {
        if (target.derived)
            lines.append(QStringLiteral("%1 → %2（从地址取出）").arg(target.source, target.field));
    }
    return lines;
}

QStringList rowLines(const RowShaper& shaper, int line, const QStringList& cells)
{
    QStringList lines{QStringLiteral("第%1行将存为：").arg(line)};
    const QStringList values = shaper.values(cells);
    for (qsizetype i = 0; i < values.size(); ++i) {
        QString value = values[i];
        value.replace(QStringLiteral("\r\n"), QStringLiteral("\\n")).replace(u'\n', QStringLiteral("\\n")).replace(u'\r', QStringLiteral("\\n"));
        if (shaper.targets()[i].derived && value.isEmpty())
            value = QStringLiteral("（不填）");
        lines.append(QStringLiteral("  %1 = %2").arg(shaper.targets()[i].field, value));
    }
    return lines;
}

} // namespace ImportPreview

} // namespace zorvex
