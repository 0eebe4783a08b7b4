#include "storage/dataset.h"

#include "common/error.h"
#include "common/number_format.h"
#include "storage/databases.h"
#include "storage/prepared_insert.h"
#include "storage/server_connection.h"
#include "storage/transaction.h"

#include <algorithm>
#include <QDateTime>
#include <QVarLengthArray>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace zorvex {

namespace {

// A save or delete whose row no longer holds the values read: another seat changed or removed it.
const QString StaleRecordMessage = QStringLiteral("这条记录已被其他用户修改或删除，没有保存。请重新打开数据后再修改。");

constexpr int CachedPages = 12;
constexpr int MaxInsertStatements = 8;

void bindAll(QSqlQuery& query, const QVariantList& values)
{
    for (const QVariant& v : values)
        query.addBindValue(v);
}

void execOrThrow(QSqlQuery& query)
{
    if (!query.exec())
        throw EngineError(query.lastError().text());
}

bool isDateText(const QString& text)
{
    if (QDateTime::fromString(text, Qt::ISODate).isValid() || QDate::fromString(text, Qt::ISODate).isValid())
        return true;
    for (const QString& date : {QStringLiteral("yyyy-M-d"), QStringLiteral("yyyy/M/d")}) {
        for (const QString& time : {QString(), QStringLiteral(" H:mm"), QStringLiteral(" H:mm:ss")}) {
            if (QDateTime::fromString(text, date + time).isValid())
                return true;
        }
    }
    return false;
}

} // namespace

Dataset::Dataset(QString name, QObject* parent)
    : QObject(parent), m_name(std::move(name))
{
}

Dataset::~Dataset() = default;

void Dataset::setConnection(const QSqlDatabase& db, const Dialect& dialect)
{
    close();
    m_insertQueries.clear();
    m_db = db;
    m_dialect = &dialect;
}

void Dataset::open(const Statement& statement)
{
    const Statement previous = m_statement;
    m_statement = statement;
    try {
        open();
    } catch (...) {
        m_statement = previous;
        throw;
    }
}

bool Dataset::reconnectIfLost()
{
    // The next action after a lost connection tries the server again.
    if (!m_dialect || !zorvex::reconnectIfLost(m_db, *m_dialect))
        return false;
    m_insertQueries.clear();
    return true;
}

template <typename Work>
void Dataset::retryingAfterLoss(const QString& verb, Work&& work)
{
    try {
        work();
        return;
    } catch (const EngineError& e) {
        // A session that ended since the last action shows only when a statement fails: the
        // connection is made again once and the work done again.
        if (!reconnectIfLost())
            throw engineFailure(verb, e);
    }
    try {
        work();
    } catch (const EngineError& e) {
        throw engineFailure(verb, e);
    }
}

Error Dataset::engineFailure(const QString& verb, const EngineError& e) const
{
    // The server's own words for a lost session are English and say nothing more than this.
    if (m_dialect && m_dialect->isConnectionLost(m_db))
        return Error(QStringLiteral("与%1的连接已断开，页面保留已显示的数据，下一次操作时重新连接。")
                                  .arg(databaseLabel(m_db).trimmed()));
    return Error(QStringLiteral("不能%1%2中的表 %3。（%4）").arg(verb, databaseLabel(m_db), m_statement.table(), e.message()));
}

void Dataset::open()
{
    if (!m_dialect || !m_db.isValid())
        throw Error(QStringLiteral("数据库没有连接。"));
    retryingAfterLoss(QStringLiteral("打开"), [this] { openResult(); });
}

void Dataset::openResult()
{
    reconnectIfLost();
    // Build the new result aside and swap it in only when every step worked.
    FieldList fields = m_dialect->fields(m_db, m_statement.table());
    QString keyExpression = m_dialect->rowKeyExpression(m_db, m_statement.table());
    RowKeys keys = loadRowKeys(fields, keyExpression);
    announceDroppedInsert();
    m_insertQueries.clear();
    m_fields = std::move(fields);
    m_fieldNames.clear();
    for (const FieldInfo& f : m_fields)
        m_fieldNames.append(f.name);
    ++m_openings;
    m_keyExpression = std::move(keyExpression);
    m_keys = std::move(keys);
    m_buffer.clear();
    m_original.clear();
    invalidateCache();
    m_cursor = m_keys.isEmpty() ? -1 : 0;
    setState(State::Browse);
    Q_EMIT opened();
    Q_EMIT rowsChanged();
    Q_EMIT scrolled();
}

RowKeys Dataset::loadRowKeys(const FieldList& fields, const QString& keyExpression) const
{
    const QSqlDatabase db = m_db;
    const Dialect* dialect = m_dialect;
    const QString allSql = dialect->keysSql(m_statement, fields, keyExpression);
    const QVariantList binds = dialect->binds(m_statement);
    const int ceiling = m_statement.rowLimit();
    const auto loadAll = [db, dialect, allSql, binds, keyExpression, ceiling] {
        QVector<RowKey> keys = dialect->loadKeys(db, allSql, binds, keyExpression);
        if (ceiling > 0 && keys.size() > ceiling)
            keys.resize(ceiling);
        return keys;
    };
    RowKeys keys;
    qint64 count = dialect->countRows(db, m_statement);
    const bool capped = ceiling > 0 && count > ceiling;
    if (count <= 2 * PageSize || capped) {
        // Small results, and capped ones whose last rows are not the mirror of the first.
        keys.setComplete(loadAll());
        return keys;
    }
    QVector<RowKey> head = dialect->loadKeys(db, dialect->keysSql(m_statement, fields, keyExpression, false, PageSize),
                                             binds, keyExpression);
    const QString tailSql = dialect->keysSql(m_statement, fields, keyExpression, true, PageSize);
    const auto loadTail = [db, dialect, tailSql, binds, keyExpression] {
        QVector<RowKey> tail = dialect->loadKeys(db, tailSql, binds, keyExpression);
        std::reverse(tail.begin(), tail.end());
        return tail;
    };
    keys.setPartial(int(count), std::move(head), PageSize, loadTail, loadAll);
    return keys;
}

void Dataset::close()
{
    if (m_state == State::Inactive)
        return;
    announceDroppedInsert();
    m_insertQueries.clear();
    m_keys.clear();
    m_fields.clear();
    m_fieldNames.clear();
    m_buffer.clear();
    m_original.clear();
    invalidateCache();
    m_cursor = -1;
    setState(State::Inactive);
    Q_EMIT closed();
    Q_EMIT rowsChanged();
}

void Dataset::checkBrowse()
{
    // A record added and left without a value typed is dropped, never saved unasked.
    if (m_state == State::Insert && !m_insertTyped)
        cancel();
    else if (m_state == State::Edit || m_state == State::Insert)
        post();
}

void Dataset::setCursor(int row)
{
    if (m_keys.isEmpty())
        row = -1;
    else
        row = qBound(0, row, m_keys.size() - 1);
    if (row == m_cursor)
        return;
    m_cursor = row;
    Q_EMIT scrolled();
}

void Dataset::first() { checkBrowse(); setCursor(0); }
void Dataset::prior() { checkBrowse(); setCursor(m_cursor - 1); }
void Dataset::next() { checkBrowse(); setCursor(m_cursor + 1); }
void Dataset::last() { checkBrowse(); setCursor(m_keys.size() - 1); }
void Dataset::moveToRow(int row) { checkBrowse(); setCursor(row); }

RowKey Dataset::bookmark() const
{
    return m_keys.at(m_cursor);
}

bool Dataset::gotoBookmark(RowKey key)
{
    const qsizetype row = m_keys.indexOf(key);
    if (row < 0)
        return false;
    moveToRow(int(row));
    return true;
}

QVariant Dataset::value(const QString& field) const
{
    return value(fieldIndex(field));
}

QVariant Dataset::value(int index) const
{
    if (index < 0 || index >= m_fields.size())
        return {};
    if (m_state == State::Edit || m_state == State::Insert)
        return m_buffer.value(index);
    if (m_cursor < 0)
        return {};
    return rowValues(m_cursor).value(index);
}

void Dataset::setValue(const QString& field, QVariant value)
{
    const int index = fieldIndex(field);
    if (index < 0)
        throw Error(QStringLiteral("字段 %1 不存在。").arg(field));
    setValue(index, std::move(value));
}

void Dataset::setValue(int index, QVariant value)
{
    if (m_state != State::Edit && m_state != State::Insert)
        throw Error(QStringLiteral("数据集不在编辑状态。"));
    if (index < 0 || index >= m_buffer.size())
        throw Error(QStringLiteral("字段序号 %1 不存在。").arg(index));
    m_buffer[index] = std::move(value);
    m_insertTyped = true;
}

QVariantList Dataset::rowValues(int row) const
try {
    if (row < 0 || row >= m_keys.size())
        return {};
    const int page = row / PageSize;
    auto it = m_pages.find(page);
    if (it == m_pages.end()) {
        // Room is made before the insert: a removal may move the hash's other entries, which
        // would leave `it` pointing at another page.
        while (m_pageOrder.size() >= CachedPages)
            m_pages.remove(m_pageOrder.takeFirst());
        it = m_pages.insert(page, fetchPage(page));
        m_pageOrder.append(page);
    } else if (m_pageOrder.last() != page) {
        m_pageOrder.removeOne(page);
        m_pageOrder.append(page);
    }
    return it->value(row - page * PageSize);
} catch (const EngineError& e) {
    throw engineFailure(QStringLiteral("读取"), e);
}

QVector<QVariantList> Dataset::fetchPage(int page) const
{
    const int firstRow = page * PageSize;
    const int count = qMin(PageSize, m_keys.size() - firstRow);
    QVector<QVariantList> rows(count);
    if (count <= 0)
        return rows;

    QHash<RowKey, int> slot;
    slot.reserve(count);
    QVector<RowKey> keys;
    keys.reserve(count);
    for (int i = 0; i < count; ++i) {
        keys.append(m_keys.at(firstRow + i));
        slot.insert(keys.back(), i);
    }
    QStringList columns;
    for (const FieldInfo& f : m_fields)
        columns.append(m_dialect->selectColumn(f));
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    // Keys close together (a table in its own order) are read as one range, the rows between
    // that are not in the page left out below; scattered keys are listed.
    const auto [lowest, highest] = std::minmax_element(keys.cbegin(), keys.cend());
    const QString between = m_dialect->keysBetween(m_keyExpression);
    const bool asRange = !between.isEmpty() && *highest - *lowest < 2 * qint64(count);
    const QString sql = QStringLiteral("SELECT ") + m_dialect->keySelect(m_keyExpression) + u',' + columns.join(u',')
        + QStringLiteral(" FROM ") + m_dialect->rowSource(m_statement.table(), m_keyExpression) + QStringLiteral(" WHERE ")
        + (asRange ? between : m_dialect->keysMatch(m_keyExpression, count));
    if (!query.prepare(sql))
        throw EngineError(query.lastError().text());
    bindAll(query, asRange ? QVariantList{*lowest, *highest} : m_dialect->keysParameters(m_keyExpression, keys));
    execOrThrow(query);
    const int fieldCount = int(m_fields.size());
    while (query.next()) {
        const int at = slot.value(m_dialect->keyFromValue(m_keyExpression, query.value(0)), -1);
        if (at < 0)
            continue;
        QVariantList values;
        values.reserve(fieldCount);
        for (int f = 0; f < fieldCount; ++f)
            values.append(query.isNull(f + 1) ? QVariant() : query.value(f + 1)); // one NULL on every engine
        rows[at] = std::move(values);
    }
    // A row removed behind our back shows as empty values rather than shifting the others.
    for (QVariantList& values : rows) {
        if (values.isEmpty())
            values = QVariantList(fieldCount);
    }
    return rows;
}

void Dataset::invalidateCache()
{
    m_pages.clear();
    m_pageOrder.clear();
}

void Dataset::setState(State state)
{
    if (m_state == state)
        return;
    m_state = state;
    Q_EMIT stateChanged();
}

void Dataset::checkWritable() const
{
    if (!isView())
        return;
    if (!m_dialect->isView(m_db, m_statement.table()))
        throw Error(QStringLiteral("表 %1 的列占用了 rowid、_rowid_ 和 oid 三个名称，只能查看，不能修改。").arg(m_statement.table()));
    throw Error(QStringLiteral("%1 是视图，只能查看，不能修改。").arg(m_statement.table()));
}

void Dataset::append()
{
    if (m_state == State::Inactive)
        throw Error(QStringLiteral("数据集没有打开。"));
    checkWritable();
    checkBrowse();
    reconnectIfLost();
    // The buffer keeps its memory from the record before: an import appends many.
    m_buffer.clear();
    m_buffer.resize(m_fields.size());
    m_original.clear();
    setState(State::Insert);
    for (const auto& hook : m_afterInsert)
        hook(*this);
    m_insertTyped = false;
}

int Dataset::NamedField::indexIn(const Dataset& dataset) const
{
    if (m_dataset != &dataset || m_opening != dataset.m_openings) {
        m_index = dataset.fieldIndex(m_name);
        m_dataset = &dataset;
        m_opening = dataset.m_openings;
    }
    return m_index;
}

Dataset::BulkAppend::BulkAppend(Dataset& dataset) : m_dataset(dataset)
{
    if (m_dataset.m_bulkAppends++ == 0)
        m_dataset.m_insertQueries.clear();
}

Dataset::BulkAppend::~BulkAppend()
{
    if (--m_dataset.m_bulkAppends == 0)
        m_dataset.m_insertQueries.clear();
}

void Dataset::edit()
{
    if (m_state == State::Edit || m_state == State::Insert)
        return;
    if (m_state == State::Inactive || m_cursor < 0)
        throw Error(QStringLiteral("没有可编辑的记录。"));
    checkWritable();
    reconnectIfLost();
    m_original = rowValues(m_cursor);
    m_buffer = m_original;
    setState(State::Edit);
}

QVariant Dataset::convertForField(const FieldInfo& field, const QVariant& value)
{
    std::optional<QVariant> conversion = conversionFor(field, value);
    return conversion ? std::move(*conversion) : value;
}

std::optional<QVariant> Dataset::conversionFor(const FieldInfo& field, const QVariant& value)
{
    const bool isText = value.typeId() == QMetaType::QString;
    // Memo fields and text that fits store the value as it is, null or not, so the common cells
    // of an import pass without the costlier null check.
    if (field.type == FieldType::Memo
        || (field.type == FieldType::Text && isText
            && (field.size <= 0 || static_cast<const QString*>(value.constData())->size() <= field.size)))
        return std::nullopt;
    if (value.isNull())
        return std::nullopt;
    switch (field.type) {
    case FieldType::Integer:
    case FieldType::Floating:
    case FieldType::Currency: {
        if (!isText)
            return std::nullopt;
        const QStringView text = QStringView(*static_cast<const QString*>(value.constData())).trimmed();
        if (text.isEmpty())
            return QVariant();
        bool ok = false;
        const double number = parseNumber(text, &ok);
        if (!ok)
            throw Error(QStringLiteral("字段“%1”不能接受值“%2”：不是数字。").arg(field.name, value.toString()));
        if (field.type == FieldType::Integer) {
            if (number != double(qint64(number)))
                throw Error(QStringLiteral("字段“%1”不能接受值“%2”：不是整数。").arg(field.name, value.toString()));
            return QVariant(qint64(number));
        }
        return QVariant(number);
    }
    case FieldType::Text:
        // Text is measured in place; copying it out of the variant for its length costs an import.
        if (field.size > 0 && (isText ? static_cast<const QString*>(value.constData())->size() : value.toString().size()) > field.size)
            throw Error(QStringLiteral("字段“%1”最多 %2 个字符，值“%3”太长。").arg(field.name).arg(field.size).arg(value.toString()));
        return std::nullopt;
    case FieldType::Date: {
        if (!isText)
            return std::nullopt;
        const QString text = value.toString().trimmed();
        if (text.isEmpty())
            return QVariant();
        // SQLite keeps any text in a date column; refuse what is no date instead of storing it.
        if (!isDateText(text))
            throw Error(QStringLiteral("字段“%1”不能接受值“%2”：不是日期。").arg(field.name, value.toString()));
        return std::nullopt;
    }
    case FieldType::Memo:
        return std::nullopt;
    }
    return std::nullopt;
}

void Dataset::post()
{
    if (m_state != State::Edit && m_state != State::Insert)
        return;
    retryingAfterLoss(QStringLiteral("写入"), [this] {
        for (const auto& hook : m_beforePost)
            hook(*this);
        if (m_state == State::Insert)
            postInsert();
        else
            postUpdate();
    });
}

PreparedInsert& Dataset::preparedInsert(const QByteArray& columnSet)
{
    // Statements prepared before the connection was made again are gone from the server.
    if (const quint64 sessions = reconnections(m_db.connectionName()); sessions != m_preparedSession) {
        m_insertQueries.clear();
        m_preparedSession = sessions;
    }
    auto prepared = m_insertQueries.find(columnSet);
    if (prepared == m_insertQueries.end()) {
        QStringList columns;
        for (int i = 0; i < m_fields.size(); ++i) {
            if (columnSet[i] == '1')
                columns.append(m_fields[i].name);
        }
        const QString sql = m_dialect->insertSql(m_statement.table(), columns);
        std::shared_ptr<PreparedInsert> fresh = m_bulkAppends > 0 ? m_dialect->prepareBulkInsert(m_db, sql, m_keyExpression)
                                                                  : m_dialect->prepareInsert(m_db, sql, m_keyExpression);
        if (m_insertQueries.size() >= MaxInsertStatements)
            m_insertQueries.clear();
        prepared = m_insertQueries.insert(columnSet, std::move(fresh));
    }
    return **prepared;
}

void Dataset::postInsert()
{
    // Null values are left out so column defaults apply; one prepared statement is kept per
    // set of columns, as an import appends many rows with the same ones.
    // The buffer's own values are bound where they are stored as they are; the buffer stays
    // whole, so a refused insert can be corrected and saved again.
    QByteArray columnSet(m_fields.size(), '0');
    QVarLengthArray<QVariant, 64> converted;
    converted.reserve(m_fields.size()); // never moves while `values` points into it
    BoundValues values;
    for (int i = 0; i < m_fields.size(); ++i) {
        const QVariant* value = &m_buffer.at(i);
        // A field given no value is left out at once, without asking its type.
        if (!value->isValid())
            continue;
        if (std::optional<QVariant> conversion = conversionFor(m_fields[i], *value)) {
            converted.append(std::move(*conversion));
            value = &converted.last();
        }
        if (value->isNull())
            continue;
        columnSet[i] = '1';
        values.append(value);
    }
    const RowKey key = preparedInsert(columnSet).run(values);
    m_keys.append(key);
    m_pages.remove((m_keys.size() - 1) / PageSize);
    m_pageOrder.removeAll((m_keys.size() - 1) / PageSize);
    m_buffer.clear();
    setState(State::Browse);
    m_cursor = m_keys.size() - 1;
    Q_EMIT rowsChanged();
    Q_EMIT scrolled();
}

void Dataset::postUpdate()
{
    // The update matches the values it read, so a save over a record another seat changed in
    // the meantime is refused instead of silently overwriting that change.
    QStringList columns;
    QVariantList values, originals;
    for (int i = 0; i < m_fields.size(); ++i) {
        QVariant value = convertForField(m_fields[i], m_buffer[i]);
        const QVariant original = m_original.value(i);
        if (value == original && value.isNull() == original.isNull())
            continue;
        columns.append(m_fields[i].name);
        values.append(std::move(value));
        originals.append(original);
    }
    if (!columns.isEmpty()) {
        QSqlQuery query(m_db);
        if (!query.prepare(m_dialect->updateSql(m_statement.table(), columns, m_keyExpression)))
            throw EngineError(query.lastError().text());
        bindAll(query, values);
        query.addBindValue(m_dialect->keyParameter(m_keyExpression, m_keys.at(m_cursor)));
        bindAll(query, originals);
        execOrThrow(query);
        if (query.numRowsAffected() == 0)
            throw Error(StaleRecordMessage);
        if (!m_dialect->returningKey(m_keyExpression).isEmpty() && query.next())
            m_keys.replace(m_cursor, m_dialect->keyFromValue(m_keyExpression, query.value(0)));
    }
    const int page = m_cursor / PageSize;
    m_pages.remove(page);
    m_pageOrder.removeAll(page);
    m_buffer.clear();
    setState(State::Browse);
    Q_EMIT rowUpdated(m_cursor);
}

void Dataset::announceDroppedInsert()
{
    if (m_state != State::Insert)
        return;
    for (const auto& hook : m_insertDropped)
        hook(*this);
}

bool Dataset::isModified() const
{
    if (m_state == State::Insert)
        return m_insertTyped;
    if (m_state != State::Edit)
        return false;
    for (int i = 0; i < m_buffer.size(); ++i) {
        const QVariant original = m_original.value(i);
        if (m_buffer[i] != original || m_buffer[i].isNull() != original.isNull())
            return true;
    }
    return false;
}

void Dataset::cancel()
{
    if (m_state != State::Edit && m_state != State::Insert)
        return;
    announceDroppedInsert();
    m_buffer.clear();
    setState(State::Browse);
    Q_EMIT rowUpdated(m_cursor);
}

void Dataset::deleteCurrent()
{
    if (m_state == State::Insert) {
        cancel();
        return;
    }
    cancel();
    if (m_cursor < 0)
        throw Error(QStringLiteral("无数据可删除！"));
    deleteRows({m_cursor});
}

void Dataset::deleteRows(const QList<int>& rows)
{
    QList<RowKey> keys;
    for (int row : rows) {
        if (row >= 0 && row < m_keys.size())
            keys.append(m_keys.at(row));
    }
    deleteKeys(keys);
}

void Dataset::deleteKeys(const QList<RowKey>& keys)
try {
    checkBrowse();
    for (const auto& hook : m_beforeDelete) {
        if (!hook(*this))
            return;
    }
    const QSet<RowKey> doomed(keys.cbegin(), keys.cend());
    if (doomed.isEmpty())
        return;
    checkWritable();
    reconnectIfLost();
    // Read the full key list while it still holds the doomed rows, to know where they stood.
    m_keys.ensureComplete();
    {
        // Like a save, a delete matches the values it read (NULL-safe): a row another seat
        // changed, or a key that now names another row, deletes nothing and refuses them all.
        Transaction transaction(m_db);
        QSqlQuery query(m_db);
        if (!query.prepare(m_dialect->deleteKeySql(m_statement.table(), fieldNames(), m_keyExpression)))
            throw EngineError(query.lastError().text());
        QHash<RowKey, int> rowOf;
        for (int row = 0; row < m_keys.size(); ++row) {
            if (doomed.contains(m_keys.at(row)))
                rowOf.insert(m_keys.at(row), row);
        }
        for (RowKey key : doomed) {
            query.addBindValue(m_dialect->keyParameter(m_keyExpression, key));
            const QVariantList read = rowValues(rowOf.value(key, -1));
            for (int i = 0; i < m_fields.size(); ++i)
                query.addBindValue(read.value(i));
            execOrThrow(query);
            if (query.numRowsAffected() != 1)
                throw Error(StaleRecordMessage);
        }
        transaction.commit();
    }
    // The cursor stays on its record, or moves to the next survivor.
    const int deletedBefore = m_keys.remove(doomed, m_cursor);
    invalidateCache();
    m_cursor = m_keys.isEmpty() ? -1 : qBound(0, m_cursor - deletedBefore, m_keys.size() - 1);
    Q_EMIT rowsChanged();
    Q_EMIT scrolled();
} catch (const EngineError& e) {
    throw engineFailure(QStringLiteral("写入"), e);
}

void Dataset::deleteAll()
try {
    if (m_state == State::Inactive)
        throw Error(QStringLiteral("数据集没有打开。"));
    checkWritable();
    cancel();
    {
        Transaction transaction(m_db);
        QSqlQuery query(m_db);
        if (!query.prepare(m_dialect->deleteSql(m_statement)))
            throw EngineError(query.lastError().text());
        bindAll(query, m_dialect->binds(m_statement));
        execOrThrow(query);
        transaction.commit();
    }
    open();
} catch (const EngineError& e) {
    throw engineFailure(QStringLiteral("写入"), e);
}

} // namespace zorvex
