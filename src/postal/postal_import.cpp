/*
 * Loads a CSV file into the postal-code table. run reads the file, pairs its columns with the
 * table's fields, and works out which declared types must change so every value fits as text. It
 * then closes the postal page's dataset. In one transaction it deletes old rows, retypes columns
 * through widenColumns and inserts the rows through one prepared statement, committing only when
 * not cancelled. The page dataset is reopened on success and on failure alike.
 */
#include "postal/postal_import.h"

#include "common/error.h"
#include "import/csv_reader.h"
#include "postal/postal_table.h"
#include "storage/data_module.h"
#include "storage/transaction.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

namespace zorvex {

namespace {

// A CSV column index paired with the index of its field in the table's FieldList.
struct Pairing {
    int column;
    int field;
};

// Turns a failed statement into an Error with the driver's text. The exception ends the caller's
// transaction without a commit.
void exec(QSqlQuery& query, const QString& sql)
{
    if (!query.exec(sql))
        throw Error(query.lastError().text());
}

// `char(6)` with room for `length` characters: `char(7)`.
QString widenedType(const QString& declaredType, int length)
{
    // Captures the type name before a single parenthesised number: "char(6)" gives "char" and
    // "character varying (10)" gives "character varying". A type with no size or two numbers, such
    // as "numeric(10,2)", falls back to varchar. For example, widenedType("char(6)", 7) is
    // "char(7)" and widenedType("text", 9) is "varchar(9)".
    static const QRegularExpression sized(QStringLiteral("^\\s*(\\w+(?:\\s+\\w+)*)\\s*\\(\\s*\\d+\\s*\\)\\s*$"));
    const QRegularExpressionMatch match = sized.match(declaredType);
    return (match.hasMatch() ? match.captured(1) : QStringLiteral("varchar")) + QStringLiteral("(%1)").arg(length);
}

// Whether SQLite stores a text as given in a column of this declared type: its affinity is TEXT
// (a name with CHAR, CLOB or TEXT) or none (BLOB or no type). Other types convert numeric texts.
bool keepsTextAsText(const QString& declaredType)
{
    const QString type = declaredType.toUpper();
    // INT is tested first because it takes precedence in SQLite's affinity rules. "VARCHARINT" or
    // "BIGINT" therefore return false even though the first contains CHAR.
    if (type.contains(QLatin1String("INT")))
        return false;
    return type.contains(QLatin1String("CHAR")) || type.contains(QLatin1String("CLOB")) || type.contains(QLatin1String("TEXT"))
        || type.contains(QLatin1String("BLOB")) || type.trimmed().isEmpty();
}

// Rebuilds the table with the new declared types, rows, their order and the indexes kept. SQLite cannot
// change a column's type in place; the server can.
void widenColumns(const QSqlDatabase& db, const Dialect& dialect, const FieldList& fields, const QStringList& types)
{
    QSqlQuery query(db);
    const QString table = dialect.quoteIdentifier(PostalTable::Table);
    // A server engine retypes in place, one ALTER per column whose type changed; columns that keep
    // their type are left alone.
    if (db.driverName() != QLatin1String("QSQLITE")) {
        for (int i = 0; i < fields.size(); ++i) {
            if (types[i] != fields[i].declaredType)
                exec(query, QStringLiteral("ALTER TABLE ") + table + QStringLiteral(" ALTER COLUMN ")
                                + dialect.quoteIdentifier(fields[i].name) + QStringLiteral(" TYPE ") + types[i]);
        }
        return;
    }
    // The table's indexes go with it and are made again on the new one.
    QStringList indexes;
    // Index definitions are read before the table is dropped. Automatic indexes have a NULL sql
    // and are not collected.
    if (!query.prepare(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'index' AND tbl_name = ? AND sql IS NOT NULL")))
        throw Error(query.lastError().text());
    query.addBindValue(PostalTable::Table);
    if (!query.exec())
        throw Error(query.lastError().text());
    while (query.next())
        indexes.append(query.value(0).toString());
    // Finishing the SELECT releases it before the DDL statements on the same table run.
    query.finish();
    const QString wider = dialect.quoteIdentifier(PostalTable::Table + QStringLiteral("_widened"));
    QStringList columns, definitions;
    for (int i = 0; i < fields.size(); ++i) {
        columns.append(dialect.quoteIdentifier(fields[i].name));
        definitions.append(columns.last() + u' ' + types[i]);
    }
    exec(query, QStringLiteral("CREATE TABLE ") + wider + QStringLiteral(" (") + definitions.join(QStringLiteral(", ")) + u')');
    // ORDER BY rowid copies rows in stored order, so the first row any lookup finds stays the same
    // after the rebuild.
    exec(query, QStringLiteral("INSERT INTO ") + wider + QStringLiteral(" SELECT ") + columns.join(u',')
                    + QStringLiteral(" FROM ") + table + QStringLiteral(" ORDER BY rowid"));
    exec(query, QStringLiteral("DROP TABLE ") + table);
    exec(query, QStringLiteral("ALTER TABLE ") + wider + QStringLiteral(" RENAME TO ") + table);
    for (const QString& index : indexes)
        exec(query, index);
}

} // namespace

int PostalImport::storedRows() const
{
    const QSqlDatabase db = m_data.databases().ownData();
    const Dialect& dialect = m_data.databases().localDialect();
    // An empty statement text makes the count cover the whole table.
    return int(dialect.countRows(db, Statement(PostalTable::Table, QString())));
}

QString PostalImport::notEmptyMessage(int rows)
{
    return QStringLiteral("邮政编码表中已有%1条记录，没有导入。要用这个文件替换它们，请选择替换。").arg(rows);
}

PostalImport::Outcome PostalImport::run(const QString& path, bool replace, const Progress& progress)
{
    const QSqlDatabase db = m_data.databases().ownData();
    const Dialect& dialect = m_data.databases().localDialect();
    const CsvTable csv = CsvReader::readFile(path, PostalTable::Table);

    // `types` is built parallel to `fields`, and Pairing::field indexes both.
    FieldList fields = dialect.fields(db, PostalTable::Table);
    Outcome outcome;
    QList<Pairing> pairs;
    for (int column = 0; column < csv.columns.size(); ++column) {
        // A column the table has no field for is named in the outcome rather than failing the
        // import.
        const int field = indexOfField(fields, csv.columns[column]);
        if (field >= 0)
            pairs.append({column, field});
        else
            outcome.leftOutColumns.append(csv.columns[column]);
    }
    // The table must have the code field, and the file's header must name it, compared
    // case-insensitively. This throws before anything is closed or changed.
    if (indexOfField(fields, PostalTable::CodeField) < 0
        || !csv.columns.contains(PostalTable::CodeField, Qt::CaseInsensitive))
        throw Error(QStringLiteral("文件 %1 第 1 行：没有“%2”列，没有导入。").arg(path, PostalTable::CodeField));

    // Every column must hold its longest value whole, as text: a narrow text column is widened,
    // and one whose declared type would turn "050000" into the number 50000 becomes text.
    const bool embedded = db.driverName() == QLatin1String("QSQLITE");
    QStringList types;
    for (const FieldInfo& field : fields)
        types.append(field.declaredType);
    for (const Pairing& pair : pairs) {
        const FieldInfo& field = fields[pair.field];
        int longest = 0;
        // Length is counted in QString units. For example, "890至896" is 7 against a declared
        // char(6).
        for (const QStringList& row : csv.rows)
            longest = qMax(longest, int(row[pair.column].size()));
        // On SQLite a non-text affinity becomes char(n), with n the larger of the longest value
        // and the declared size; for example NUMERIC with longest 6 becomes char(6). Otherwise
        // only a sized text column that is too short is widened. A column with room to spare keeps
        // its type.
        if (embedded && !keepsTextAsText(field.declaredType))
            types[pair.field] = QStringLiteral("char(%1)").arg(qMax(longest, field.size));
        else if (field.type == FieldType::Text && field.size > 0 && longest > field.size)
            types[pair.field] = widenedType(field.declaredType, longest);
        // Any changed type is recorded. A non-empty widenedFields list is what later triggers
        // widenColumns.
        if (types[pair.field] != field.declaredType)
            outcome.widenedFields.append(field.name + u' ' + field.declaredType + QStringLiteral(" → ") + types[pair.field]);
    }

    // The page's cursor must not hold the table open while it is rebuilt.
    m_data.postal().close();
    // Errors from reopening are swallowed, so a failed reopen never replaces the import's own
    // exception or its result.
    const auto reopenPage = [this] {
        try {
            m_data.openPostal();
        } catch (const Error&) {
        }
    };
    try {
        Transaction transaction(db);
        // Counted again inside the transaction, because the caller's earlier count may no longer
        // hold.
        const int before = storedRows();
        if (before > 0 && !replace)
            throw Error(notEmptyMessage(before));
        QSqlQuery query(db);
        // Rows are deleted before widening, so the SQLite rebuild copies only rows kept from
        // before, which is none when replacing.
        if (before > 0)
            exec(query, QStringLiteral("DELETE FROM ") + dialect.quoteIdentifier(PostalTable::Table));
        if (!outcome.widenedFields.isEmpty())
            widenColumns(db, dialect, fields, types);

        QStringList columns, marks;
        for (const Pairing& pair : pairs) {
            columns.append(dialect.quoteIdentifier(fields[pair.field].name));
            marks.append(QStringLiteral("?"));
        }
        QSqlQuery insert(db);
        if (!insert.prepare(QStringLiteral("INSERT INTO ") + dialect.quoteIdentifier(PostalTable::Table) + QStringLiteral(" (")
                            + columns.join(u',') + QStringLiteral(") VALUES (") + marks.join(u',') + u')'))
            throw Error(insert.lastError().text());
        const int total = csv.rowCount();
        // Values are bound by position in `pairs` order, so table fields absent from the file are
        // not named in the INSERT.
        for (int row = 0; row < total; ++row) {
            for (int i = 0; i < pairs.size(); ++i)
                insert.bindValue(i, csv.rows[row][pairs[i].column]);
            if (!insert.exec())
                throw Error(QStringLiteral("文件 %1 第 %2 行不能导入：%3").arg(path).arg(csv.rowLines.value(row)).arg(insert.lastError().text()));
            ++outcome.imported;
            // With 1200 rows and ProgressEvery 500, progress is called at 500, 1000 and 1200.
            if (progress && (outcome.imported % ProgressEvery == 0 || outcome.imported == total)
                && !progress(outcome.imported, total)) {
                outcome.cancelled = true;
                break;
            }
        }
        // A cancel skips the commit, so the deletion, retyping and inserted rows are not kept.
        if (!outcome.cancelled)
            transaction.commit();
    } catch (...) {
        reopenPage();
        throw;
    }
    reopenPage();
    // A cancelled outcome reports 0 imported and no widened fields, because none of that was kept.
    // The left-out columns are still reported.
    if (outcome.cancelled)
        outcome = {0, true, outcome.leftOutColumns, {}};
    return outcome;
}

} // namespace zorvex
