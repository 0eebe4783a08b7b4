#include "storage/table_files.h"

#include "common/error.h"
#include "common/gbk_text_file.h"
#include "storage/data_module.h"
#include "storage/dialect.h"
#include "storage/number_counter.h"
#include "storage/transaction.h"

#include <QSqlError>
#include <QSqlQuery>

namespace zorvex {

namespace {

const Dialect& ordersDialect(DataModule& data)
{
    if (!data.orders().dialect() || !data.orders().database().isOpen())
        throw Error(QStringLiteral("订单数据库没有连接。"));
    return *data.orders().dialect();
}

// A semicolon outside quotes would end the statement and start another one.
bool holdsSecondStatement(const QString& text)
{
    QChar quote;
    for (const QChar c : text) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'\'' || c == u'"' || c == u'`') {
            quote = c;
        } else if (c == u'[') {
            quote = u']';
        } else if (c == u';') {
            return true;
        }
    }
    return false;
}

// Runs one statement that changes the tables; throws Error with the engine's text. Run plainly,
// not prepared: the server's driver prepares only queries, not CREATE or DROP.
void execute(const QSqlDatabase& db, const QString& sql)
{
    QSqlQuery query(db);
    if (!query.exec(sql))
        throw Error(query.lastError().text());
}

} // namespace

QString TableFiles::nameProblem(const QString& name, const Dialect& dialect)
{
    if (name.trimmed().isEmpty())
        return EmptyName;
    for (const QChar c : name) {
        if (c.category() == QChar::Other_Control)
            return QStringLiteral("表文件名称不能含有制表符、换行符等控制字符！");
    }
    if (name.toUcs4().size() > MaxNameLength)
        return QStringLiteral("表文件名称不能超过 %1 个字符！").arg(MaxNameLength);
    const int bytes = dialect.identifierByteLimit();
    if (bytes > 0 && name.toUtf8().size() > bytes)
        return QStringLiteral("表文件名称太长：服务器上的表名最多 %1 个字节（一个汉字占 3 个字节）！").arg(bytes);
    // A name with blanks at either end looks like another table's name in every list.
    if (name != name.trimmed())
        return QStringLiteral("表文件名称的开头和结尾不能有空格！");
    if (name == NumberCounter::TableName)
        return NumberCounter::NotAnOrderTable;
    if (name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive))
        return QStringLiteral("以 sqlite_ 开头的名称由数据库保留，不能用作表文件名称！");
    return {};
}

QString TableFiles::createStatement(const QString& name) const
{
    const AppDir& appDir = m_data.appDir();
    if (!appDir.fileExists(ColumnFile))
        throw Error(QStringLiteral("找不到新表的列定义文件 %1！").arg(appDir.path(ColumnFile)));
    const QStringList lines = GbkText::readLines(appDir.path(ColumnFile));
    if (holdsSecondStatement(lines.join(u'\n')))
        throw Error(QStringLiteral("新表的列定义文件 %1 含有分号，只能写一个列表。").arg(appDir.path(ColumnFile)));
    return ordersDialect(m_data).createTableSql(name, lines);
}

void TableFiles::create(const QString& name)
{
    const Dialect& dialect = ordersDialect(m_data);
    if (const QString problem = nameProblem(name, dialect); !problem.isEmpty())
        throw Error(problem);
    const QSqlDatabase db = m_data.orders().database();
    // Asked afresh: another PC may have made a table on the server since the list was read.
    for (const QString& table : dialect.listTables(db)) {
        if (table.trimmed().compare(name, Qt::CaseInsensitive) == 0)
            throw Error(NameExists);
    }
    const QString sql = createStatement(name);
    Transaction transaction(db);
    execute(db, sql);
    transaction.commit();
    m_data.refreshOrderTables();
}

void TableFiles::drop(const QString& name)
{
    const Dialect& dialect = ordersDialect(m_data);
    if (name == m_data.currentTableName())
        throw Error(OpenTable);
    // Dropping the counter would start the numbering again.
    if (name == NumberCounter::TableName)
        throw Error(NumberCounter::NotAnOrderTable);
    const QSqlDatabase db = m_data.orders().database();
    // Exact spelling: SQLite would take "orders" for "Orders".
    if (!dialect.listTables(db).contains(name))
        throw Error(QStringLiteral("订单表“%1”不存在。").arg(name));
    execute(db, QStringLiteral("drop table ") + dialect.quoteIdentifier(name));
    m_data.refreshOrderTables();
}

} // namespace zorvex
