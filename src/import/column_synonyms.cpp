/*
 * Produces the rules that map marketplace columns to order-table fields. builtIn() parses a fixed
 * list once. parse() turns "列名=字段" lines into rules in file order. load() prefers the application
 * folder's file and falls back to the built-in rules, with a warning, when that file cannot be
 * used.
 */
#include "import/column_synonyms.h"

#include "common/error.h"
#include "common/gbk_text_file.h"

namespace zorvex {

QStringList ColumnSynonyms::builtInLines()
{
    return {
        QStringLiteral("# 导入淘宝订单时，列名与订单表字段的对应：列名=字段，一行一个，靠前的先用"),
        QStringLiteral("收货人姓名=联系人"),
        QStringLiteral("收货地址=地址"),
        QStringLiteral("联系手机=手机"),
        QStringLiteral("联系电话=电话"),
        QStringLiteral("买家留言=备注"),
        QStringLiteral("订单备注=备注"),
        QStringLiteral("买家实际支付金额=金额小写"),
        QStringLiteral("邮编=邮政编码"),
    };
}

ColumnSynonyms ColumnSynonyms::builtIn()
{
    // Parsed only on the first call; each call returns a copy of the same rules.
    static const ColumnSynonyms rules = parse(builtInLines(), QStringLiteral("built-in"));
    return rules;
}

ColumnSynonyms ColumnSynonyms::parse(const QStringList& lines, const QString& sourceName)
{
    QList<Rule> rules;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Trimming first means indented comments and whitespace-only lines are skipped too.
        const QString line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const qsizetype equals = line.indexOf(u'=');
        // These are computed before the check below. With no '=', indexOf gives -1, so left(-1)
        // and mid(0) both return the whole line, and the equals < 0 test rejects it.
        const QString column = line.left(equals).trimmed();
        const QString field = line.mid(equals + 1).trimmed();
        if (equals < 0 || column.isEmpty() || field.isEmpty())
            throw Error(QStringLiteral("%1 第%2行“%3”不是“列名=字段”的形式").arg(sourceName).arg(i + 1).arg(lines[i]));
        // Repeated columns or fields are all kept; their order decides which one wins.
        rules.append({column, field});
    }
    return ColumnSynonyms(std::move(rules));
}

ColumnSynonyms::Loaded ColumnSynonyms::load(const AppDir& appDir)
{
    // An absent file gives the built-in rules with an empty warning.
    if (!appDir.fileExists(FileName))
        return {builtIn(), {}};
    try {
        // Any Error while reading or parsing, even one bad line, discards the whole file rather
        // than keeping its good lines.
        return {parse(GbkText::readLinesGbkOrUtf8(appDir.path(FileName)), FileName), {}};
    } catch (const Error& e) {
        return {builtIn(), QStringLiteral("列名对应文件不能使用（%1），本次按内置的列名对应。").arg(e.message())};
    }
}

} // namespace zorvex
