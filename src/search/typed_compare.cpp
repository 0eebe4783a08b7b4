/*
 * Builds SQL condition fragments for values the user typed. compare and equalsShown quote the
 * field name through the dialect and use boundValue to turn the text into a value of the field's
 * type, which is bound to a "?" rather than pasted into the SQL. likeEscaped prepares text that a
 * LIKE pattern must match literally.
 */
#include "search/typed_compare.h"

#include "common/error.h"
#include "storage/dataset.h"
#include "storage/dialect.h"

namespace zorvex {

QString TypedCompare::likeEscaped(const QString& text)
{
    QString escaped;
    escaped.reserve(text.size() + 4);
    for (const QChar c : text) {
        // For example, "50%_a" becomes "50\%\_a".
        if (c == u'\\' || c == u'%' || c == u'_')
            escaped += u'\\';
        escaped += c;
    }
    return escaped;
}

QVariant TypedCompare::boundValue(const FieldInfo& field, const QString& text)
{
    // Text and memo fields bind the text unchanged, with no conversion and no error.
    if (field.type == FieldType::Text || field.type == FieldType::Memo)
        return text;
    FieldInfo unlimited = field;
    unlimited.size = 0;
    const QVariant value = Dataset::convertForField(unlimited, text);
    // A null result from the conversion means the text is not a value of this field, so the search
    // stops with an error that names both the text and the field.
    if (value.isNull())
        throw Error(QStringLiteral("“%1”不是字段%2的值").arg(text, field.name));
    return value;
}

Condition TypedCompare::compare(const Dialect& dialect, const FieldInfo& field, const QString& op, const QString& text)
{
    Condition condition;
    condition.sql = dialect.quoteIdentifier(field.name) + u' ' + op + QStringLiteral(" ?");
    condition.binds = {boundValue(field, text)};
    return condition;
}

Condition TypedCompare::equalsShown(const Dialect& dialect, const FieldInfo& field, const QString& text)
{
    const QString quoted = dialect.quoteIdentifier(field.name);
    Condition condition;
    if (!text.isEmpty()) {
        condition.sql = quoted + QStringLiteral(" = ?");
        condition.binds = {boundValue(field, text)};
    } else if (field.type == FieldType::Text || field.type == FieldType::Memo) {
        // For text fields an empty value can be stored as NULL or as '', so both match. Other
        // types have no empty-string value, so only NULL is tested.
        condition.sql = quoted + QStringLiteral(" IS NULL OR ") + quoted + QStringLiteral(" = ''");
    } else {
        condition.sql = quoted + QStringLiteral(" IS NULL");
    }
    return condition;
}

} // namespace zorvex
