#pragma once

#include "common/error.h"
#include "storage/dialect.h"
#include "storage/field_info.h"
#include "storage/row_keys.h"
#include "storage/statement.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>
#include <optional>

namespace zorvex {

// An editable cursor over one statement on one table. It holds the statement's row keys (one
// integer a row; a large result opens with its count, first and last keys and reads the rest on
// first need) and fetches values lazily in pages of 1000, so a table of 1,600,000 rows opens
// without a whole-table copy and its last row is reached without reading the rows between.
//
// Record numbers are 1-based (0 on an empty dataset). Editing follows a browse/edit/insert state:
// edit() or append() fill a buffer, post() writes it, cancel() drops it. Failures throw Error
// and leave the dataset as it was (a failed post stays in its edit state, a failed open keeps
// the previous result open).
class PreparedInsert;

class Dataset : public QObject {
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Edit, Insert };
    static constexpr int PageSize = 1000;

    explicit Dataset(QString name, QObject* parent = nullptr);
    ~Dataset() override;

    const QString& name() const { return m_name; }
    void setConnection(const QSqlDatabase& db, const Dialect& dialect);
    const QSqlDatabase& database() const { return m_db; }
    const Dialect* dialect() const { return m_dialect; }

    void setStatement(const Statement& statement) { m_statement = statement; }
    const Statement& statement() const { return m_statement; }

    // Runs the statement. On failure the previous result stays open and Error is thrown.
    void open();
    // Opens `statement`; on failure the previous statement and result stay.
    void open(const Statement& statement);
    void close();
    bool isOpen() const { return m_state != State::Inactive; }
    // A view (or a SQLite table whose columns take rowid, _rowid_ and oid) opens with its rows
    // in its own order and refuses every change.
    bool isView() const { return m_keyExpression == Dialect::ViewRowKey; }
    State state() const { return m_state; }

    const FieldList& fields() const { return m_fields; }
    const QStringList& fieldNames() const { return m_fieldNames; }
    int fieldIndex(const QString& name) const { return indexOfField(m_fields, name); }
    bool hasField(const QString& name) const { return fieldIndex(name) >= 0; }

    int recordCount() const { return int(m_keys.size()); }
    bool isEmpty() const { return m_keys.isEmpty(); }
    int recordNumber() const { return m_cursor + 1; }
    int currentRow() const { return m_cursor; }

    // Moves; a pending edit or insert is posted first (as a data-aware grid does). An insert
    // given no value since its defaults were set is cancelled instead.
    void first();
    void prior();
    void next();
    void last();
    void moveToRow(int row);

    RowKey bookmark() const;
    bool gotoBookmark(RowKey key);
    RowKey keyAt(int row) const { return m_keys.at(row); }

    // The current record's value (the edit buffer while editing). Unknown field: invalid QVariant.
    QVariant value(const QString& field) const;
    QVariant value(int fieldIndex) const;
    // Sets a buffer value; only while editing or inserting.
    void setValue(const QString& field, QVariant value);
    void setValue(int fieldIndex, QVariant value);

    // Opens the connection again when the server's session was lost: true when it did. Throws
    // ConnectionLost naming the server when it cannot.
    bool reconnectIfLost();

    // The values of row `row`, in field order; fetched with its page on first use.
    QVariantList rowValues(int row) const;
    // Whether row `row`'s page is in memory, so reading it runs no query.
    bool isRowLoaded(int row) const { return row >= 0 && m_pages.contains(row / PageSize); }

    void append();
    // The values the record being added holds now are its defaults: leaving it for another
    // row without setting a value drops it, as if only the insert hooks had run.
    void markInsertDefaults() { m_insertTyped = false; }
    void edit();
    void post();
    // Drops the pending insert or edit; a dropped insert runs the insert-dropped hooks.
    void cancel();
    // Whether a record being edited or added holds something the user gave it: an edit whose
    // values differ from those read, an insert given a value since its defaults.
    bool isModified() const;
    // Deletes the current record (after the before-delete hooks agree).
    void deleteCurrent();
    // Deletes the given rows in one transaction: all or none.
    void deleteRows(const QList<int>& rows);
    // Deletes the rows with these keys in one transaction: all or none. Keys stay valid while
    // other rows come and go, so a selection taken before a prompt still names the same records.
    void deleteKeys(const QList<RowKey>& keys);
    // Deletes every row the statement selects in one transaction, then reopens it.
    void deleteAll();

    // The value `post()` stores for `value` in `field`: text becomes a number for number and
    // currency fields and is checked as a date for date fields; empty text there is null. Text
    // longer than the field's size is refused. Throws Error naming the field and the value.
    static QVariant convertForField(const FieldInfo& field, const QVariant& value);

    // A field named once and looked up again only when the dataset opens another result, for
    // rules that run on every record.
    class NamedField {
    public:
        explicit NamedField(QString name) : m_name(std::move(name)) {}
        // The field's index in the dataset's current result, -1 when it has no such field.
        int indexIn(const Dataset& dataset) const;

    private:
        QString m_name;
        mutable const Dataset* m_dataset = nullptr;
        mutable quint64 m_opening = 0;
        mutable int m_index = -1;
    };

    // While one lives, appended rows go through inserts the dialect may prepare on the engine's
    // own interface, much faster for a long run of rows; they are released when it ends, so it
    // must end before the connection closes. Hooks and value checks run as for any append.
    class BulkAppend {
    public:
        explicit BulkAppend(Dataset& dataset);
        ~BulkAppend();
        BulkAppend(const BulkAppend&) = delete;
        BulkAppend& operator=(const BulkAppend&) = delete;

    private:
        Dataset& m_dataset;
    };

    // Hooks where table rules attach; they run on every insert and save, from any caller.
    void addAfterInsertHook(std::function<void(Dataset&)> hook) { m_afterInsert.append(std::move(hook)); }
    void addBeforePostHook(std::function<void(Dataset&)> hook) { m_beforePost.append(std::move(hook)); }
    // A before-delete hook that returns false cancels the deletion.
    void addBeforeDeleteHook(std::function<bool(Dataset&)> hook) { m_beforeDelete.append(std::move(hook)); }
    // Runs when a record being added is dropped unsaved (cancel, or a re-open or close while
    // it is pending), its values still readable.
    void addInsertDroppedHook(std::function<void(Dataset&)> hook) { m_insertDropped.append(std::move(hook)); }

Q_SIGNALS:
    void opened();
    void closed();
    // The cursor moved to another record (or the record set changed under it).
    void scrolled();
    // Rows were added or removed; views should re-read the count.
    void rowsChanged();
    // Values of one row changed.
    void rowUpdated(int row);
    void stateChanged();

private:
    // What convertForField makes of `value`, or nullopt when it stores `value` itself.
    static std::optional<QVariant> conversionFor(const FieldInfo& field, const QVariant& value);
    void checkBrowse();
    // An engine's failure as one message naming the database, the table and what failed
    // ("打开", "读取", "写入"), the engine's text in brackets.
    Error engineFailure(const QString& verb, const EngineError& e) const;
    void openResult();
    // Runs `work`; when it fails because the server's session ended, connects again once and
    // runs it again. Engine failures become one message naming the database (engineFailure).
    template <typename Work> void retryingAfterLoss(const QString& verb, Work&& work);
    // Throws Error when the open result is a view.
    void checkWritable() const;
    void setCursor(int row);
    void invalidateCache();
    RowKeys loadRowKeys(const FieldList& fields, const QString& keyExpression) const;
    QVector<QVariantList> fetchPage(int page) const;
    void setState(State state);
    // post() for a new record and for an edited one.
    void postInsert();
    void postUpdate();
    // The prepared INSERT for the columns marked '1' in `columnSet`, kept for the next rows.
    PreparedInsert& preparedInsert(const QByteArray& columnSet);

    QString m_name;
    QSqlDatabase m_db;
    const Dialect* m_dialect = nullptr;
    Statement m_statement;
    FieldList m_fields;
    QStringList m_fieldNames; // the names of m_fields, asked for on every printed form
    QString m_keyExpression;
    RowKeys m_keys;
    int m_cursor = -1;
    State m_state = State::Inactive;
    QVariantList m_buffer;
    QVariantList m_original;
    bool m_insertTyped = false; // a value was set since the insert's defaults

    // Prepared INSERTs by the set of columns inserted, as an import appends many rows with the same ones.
    QHash<QByteArray, std::shared_ptr<PreparedInsert>> m_insertQueries;
    int m_bulkAppends = 0;
    quint64 m_preparedSession = 0; // the connection's session the prepared inserts belong to
    quint64 m_openings = 0; // results opened so far, so NamedField knows when to look again
    mutable QHash<int, QVector<QVariantList>> m_pages;
    mutable QList<int> m_pageOrder; // least recently used first

    QList<std::function<void(Dataset&)>> m_afterInsert;
    QList<std::function<void(Dataset&)>> m_beforePost;
    QList<std::function<bool(Dataset&)>> m_beforeDelete;
    QList<std::function<void(Dataset&)>> m_insertDropped;

    // Tells the insert-dropped hooks when a record being added is about to go unsaved.
    void announceDroppedInsert();
};

} // namespace zorvex
