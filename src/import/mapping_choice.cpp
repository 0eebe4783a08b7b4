#include "import/mapping_choice.h"

#include "common/error.h"
#include "common/gbk_text_file.h"
#include "import/column_synonyms.h"
#include "import/remembered_mappings.h"

namespace zorvex {

MappingChoice MappingChoice::choose(const AppDir& appDir, const QStringList& orderFields, const QStringList& columns,
                                    const QString& how)
{
    const ColumnSynonyms::Loaded synonyms = ColumnSynonyms::load(appDir);
    MappingChoice choice{ImportMapping(orderFields, columns, synonyms.synonyms), synonyms.warning, false};
    if (how == Auto)
        return choice;
    if (how.isEmpty() || how == Remembered) {
        if (std::optional<ImportMapping> remembered = RememberedMappings(appDir).offer(choice.mapping)) {
            choice.mapping = std::move(*remembered);
            choice.remembered = true;
        } else if (how == Remembered) {
            throw Error(QStringLiteral("这个表头没有可用的上次的对应关系。"));
        }
        return choice;
    }
    const ColumnSynonyms pairs = ColumnSynonyms::parse(GbkText::readLinesGbkOrUtf8(how), how);
    QHash<QString, QString> fields;
    for (const ColumnSynonyms::Rule& rule : pairs.rules())
        fields.insert(rule.column, rule.field);
    if (const std::optional<QString> unknown = choice.mapping.applyFields(fields, ImportMapping::Pairing::File))
        throw Error(QStringLiteral("对应文件 %1 中的“%2”不是文件的列，也不是订单表的字段。").arg(how, *unknown));
    return choice;
}

} // namespace zorvex
