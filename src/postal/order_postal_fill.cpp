/*
 * Fills postal fields of the orders dataset from the postal table. fillCityFromCode sets the
 * current record's 省市 and 县市 from a code prefix. The three whole-table passes set cities from
 * codes, codes from cities, or codes from addresses. Each pass supplies a visit callback to
 * overAllOrders, which posts any pending edit and walks every row. For each row it asks the
 * callback for new values and writes only rows that differ, through one prepared UPDATE keyed by
 * row key inside a transaction. It reports progress, then reopens the dataset at the old record. A
 * cancelled pass is left uncommitted and reports no changes.
 */
#include "postal/order_postal_fill.h"

#include "common/error.h"
#include "common/gbk_text_file.h"
#include "storage/data_module.h"
#include "storage/dataset.h"
#include "storage/transaction.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>

namespace zorvex {

namespace {

const QString ProvinceField = QStringLiteral("省市");
const QString CountyField = QStringLiteral("县市");
const QString RolledBack = QStringLiteral("\n本次处理已全部撤销，订单表没有改变。");

// NULL becomes empty text, so NULL and "" are treated alike when deciding whether a field is
// filled.
QString textOf(const QVariant& value)
{
    return value.isNull() ? QString() : value.toString();
}

// Lookups repeat across many orders (a prefix, a city, an address's keys); the postal table
// does not change while a command runs, so each is asked once.
template <typename Key>
class LookupCache {
public:
    template <typename Lookup>
    const std::optional<PostalRow>& get(const Key& key, Lookup&& lookup)
    {
        // Misses are stored too, as nullopt, so a key without a row is also asked only once per
        // pass.
        auto it = m_rows.constFind(key);
        if (it == m_rows.constEnd())
            it = m_rows.insert(key, lookup());
        return *it;
    }

private:
    QHash<Key, std::optional<PostalRow>> m_rows;
};

} // namespace

QString OrderPostalFill::progressText(int done)
{
    return QStringLiteral("完成处理:  ") + QString::number(done) + QStringLiteral(" 条记录");
}

OrderPostalFill::OrderPostalFill(DataModule& data, const AddressLookupSettings& settings)
    : m_data(data), m_settings(settings)
{
}

PostalTable OrderPostalFill::postalTable() const
{
    return PostalTable(m_data.databases().ownData(), m_data.databases().localDialect());
}

bool OrderPostalFill::fillCityFromCode(const QString& prefix)
{
    Dataset& orders = m_data.orders();
    // Works on the current record only and returns false without touching it in these cases: empty
    // prefix, closed or empty dataset, missing city fields, or no matching row.
    if (prefix.isEmpty() || !orders.isOpen() || orders.isEmpty() || !orders.hasField(ProvinceField)
        || !orders.hasField(CountyField))
        return false;
    const std::optional<PostalRow> row = postalTable().firstWithPrefix(prefix);
    if (!row)
        return false;
    // An edit already in progress is kept and posted together with these two values.
    if (orders.state() == Dataset::State::Browse)
        orders.edit();
    orders.setValue(ProvinceField, row->province);
    orders.setValue(CountyField, row->county);
    orders.post();
    return true;
}

void OrderPostalFill::requireField(const QString& postField) const
{
    if (postField.isEmpty() || !m_data.orders().hasField(postField))
        throw Error(UnknownPostField);
}

OrderPostalFill::Outcome OrderPostalFill::fillCitiesFromCodes(const QString& postField, const Progress& progress)
{
    requireField(postField);
    const Dataset& orders = m_data.orders();
    // Without the city fields, the pass still walks every record and reports progress, but nothing
    // can be written.
    if (!orders.hasField(ProvinceField) || !orders.hasField(CountyField))
        return overAllOrders({}, [](const QVariantList&) { return std::nullopt; }, progress);
    const int code = orders.fieldIndex(postField);
    const PostalTable table = postalTable();
    LookupCache<QString> cache;
    return overAllOrders({ProvinceField, CountyField}, [&](const QVariantList& values) -> std::optional<QVariantList> {
        const QString text = textOf(values.at(code));
        std::optional<PostalRow> found;
        // The longest prefix that finds a row wins; a longer one that finds none keeps it.
        for (int n = 1; n <= qMin(4, int(text.size())); ++n) {
            const QString prefix = text.left(n);
            if (const auto& row = cache.get(prefix, [&] { return table.firstWithPrefix(prefix); }))
                found = row;
        }
        if (!found)
            return std::nullopt;
        // Values follow the order of writtenFields: province, then county.
        return QVariantList{found->province, found->county};
    }, progress);
}

OrderPostalFill::Outcome OrderPostalFill::fillCodesFromCities(const QString& postField, const Progress& progress)
{
    requireField(postField);
    const Dataset& orders = m_data.orders();
    if (!orders.hasField(ProvinceField) || !orders.hasField(CountyField))
        throw Error(NoCityFields);
    const int code = orders.fieldIndex(postField);
    const int province = orders.fieldIndex(ProvinceField);
    const int county = orders.fieldIndex(CountyField);
    const PostalTable table = postalTable();
    LookupCache<QPair<QString, QString>> cache;
    std::optional<QPair<QString, QString>> last;
    const Outcome outcome = overAllOrders({postField}, [&](const QVariantList& values) -> std::optional<QVariantList> {
        // Records that already hold a code are left as they are.
        if (!textOf(values.at(code)).isEmpty())
            return std::nullopt;
        const QPair<QString, QString> city{textOf(values.at(province)), textOf(values.at(county))};
        // Remembers the last record that needed a code, whether or not a row was found for it.
        last = city;
        const auto& row = cache.get(city, [&] { return table.firstInCity(city.first, city.second); });
        if (!row)
            return std::nullopt;
        return QVariantList{row->code};
    }, progress);
    // Afterwards the postal page shows that city's rows, except after a cancel.
    if (last && !outcome.cancelled)
        showCity(last->first, last->second);
    return outcome;
}

OrderPostalFill::Outcome OrderPostalFill::fillCodesFromAddresses(const QString& postField, const Progress& progress)
{
    const Dataset& orders = m_data.orders();
    // When the lookup is switched off or a field is missing, this returns an empty Outcome instead
    // of throwing.
    if (!orders.isOpen() || !m_settings.autoLookup || postField.isEmpty() || !orders.hasField(postField)
        || !orders.hasField(m_settings.addressField))
        return {};
    const int code = orders.fieldIndex(postField);
    const int address = orders.fieldIndex(m_settings.addressField);
    const PostalTable table = postalTable();
    LookupCache<QString> cache;
    return overAllOrders({postField}, [&](const QVariantList& values) -> std::optional<QVariantList> {
        const QString text = textOf(values.at(address));
        // Addresses of 3 GBK bytes or fewer are skipped; one two-byte character (2 bytes) is too
        // short, two (4 bytes) pass.
        if (!textOf(values.at(code)).isEmpty() || GbkText::byteLength(text) <= 3)
            return std::nullopt;
        const auto& row = cache.get(text, [&] { return table.firstForAddress(text); });
        if (!row)
            return std::nullopt;
        return QVariantList{row->code};
    }, progress);
}

std::optional<PostalRow> OrderPostalFill::showCity(const QString& province, const QString& county)
{
    Dataset& postal = m_data.postal();
    // Opens the postal dataset if needed, then reopens it on the city query. It returns the first
    // row, or nullopt when there is none.
    if (!postal.isOpen())
        m_data.openPostal();
    postal.open(postalTable().cityStatement(province, county));
    m_data.retakeCount(postal);
    if (postal.isEmpty())
        return std::nullopt;
    postal.first();
    const auto text = [&postal](const QString& field) { return textOf(postal.value(field)); };
    return PostalRow{text(PostalTable::CodeField), text(PostalTable::ProvinceField), text(PostalTable::CountyField)};
}

bool OrderPostalFill::appliesTo(const Dataset& orders, const QString& postField) const
{
    // The address pass's conditions applied to the current record: lookup on, a non-empty open
    // dataset, both fields present, no code yet and more than 3 address bytes.
    return m_settings.autoLookup && orders.isOpen() && !orders.isEmpty() && !postField.isEmpty()
        && orders.hasField(postField) && orders.hasField(m_settings.addressField)
        && textOf(orders.value(postField)).isEmpty()
        && GbkText::byteLength(textOf(orders.value(m_settings.addressField))) > 3;
}

std::optional<QString> OrderPostalFill::addressCode(const Dataset& orders, const QString& postField) const
{
    if (!appliesTo(orders, postField))
        return std::nullopt;
    // Only looks the code up; writing it is left to the caller.
    const std::optional<PostalRow> row = postalTable().firstForAddress(textOf(orders.value(m_settings.addressField)));
    if (!row)
        return std::nullopt;
    return row->code;
}

OrderPostalFill::Outcome OrderPostalFill::overAllOrders(const QStringList& writtenFields, const Visit& visit,
                                                        const Progress& progress)
{
    Dataset& orders = m_data.orders();
    Outcome outcome;
    if (!orders.isOpen())
        return outcome;
    // A record being edited is saved on its own first, as moving off it would.
    orders.post();
    // -1 marks an empty dataset, so reopen skips gotoBookmark.
    const RowKey current = orders.isEmpty() ? RowKey(-1) : orders.bookmark();
    const QSqlDatabase db = orders.database();
    const Dialect& dialect = *orders.dialect();
    const QString table = orders.statement().table();
    const QString key = dialect.rowKeyExpression(db, table);
    QList<int> targets;
    QStringList assignments;
    for (const QString& field : writtenFields) {
        targets.append(orders.fieldIndex(field));
        // Placeholders 0 to n-1 take the new values and placeholder n takes the row key.
        assignments.append(dialect.quoteIdentifier(orders.fields().at(targets.last()).name) + QStringLiteral("=?"));
    }
    // The UPDATEs bypass the dataset's cursor, so it is reopened to show them.
    const auto reopen = [&orders, current] {
        orders.open();
        if (current >= 0)
            orders.gotoBookmark(current);
    };

    // Each record is written by its key with bound values: going through the cursor's edit and
    // save would read a whole page of records back for every record written.
    try {
        Transaction transaction(db);
        QSqlQuery update(db);
        // With no target fields nothing is prepared; visits then return nullopt and exec is never
        // reached.
        if (!targets.isEmpty()
            && !update.prepare(QStringLiteral("UPDATE ") + dialect.quoteIdentifier(table) + QStringLiteral(" SET ")
                               + assignments.join(u',') + QStringLiteral(" WHERE ") + dialect.keyMatches(key)))
            throw Error(update.lastError().text());
        // The count is read once, and progress reports against it.
        const int total = orders.recordCount();
        for (int row = 0; row < total; ++row) {
            const QVariantList stored = orders.rowValues(row);
            if (const std::optional<QVariantList> values = visit(stored)) {
                // A record that already holds these values is left alone.
                bool differs = false;
                try {
                    for (int i = 0; i < targets.size(); ++i) {
                        // convertForField may throw an Error; it is reported with the 1-based
                        // record number.
                        const QVariant value = Dataset::convertForField(orders.fields().at(targets[i]), values->at(i));
                        const QVariant& old = stored.at(targets[i]);
                        // Both nullness and text are compared: stored NULL against "" differs,
                        // while stored 100 against "100" is equal.
                        differs = differs || value.isNull() != old.isNull() || value.toString() != old.toString();
                        update.bindValue(i, value);
                    }
                } catch (const Error& e) {
                    throw Error(QStringLiteral("第 %1 条记录不能保存：%2").arg(row + 1).arg(e.message()) + RolledBack);
                }
                if (differs) {
                    // The key is bound after the values, matching the WHERE placeholder's
                    // position.
                    update.bindValue(int(targets.size()), dialect.keyParameter(key, orders.keyAt(row)));
                    if (!update.exec())
                        throw Error(QStringLiteral("第 %1 条记录不能保存：%2").arg(row + 1).arg(update.lastError().text())
                                    + RolledBack);
                    ++outcome.changed;
                }
            }
            ++outcome.processed;
            // Progress is reported every ProgressEvery rows and on the last one. A false return
            // cancels the pass.
            if (progress && (outcome.processed % ProgressEvery == 0 || outcome.processed == total)
                && !progress(outcome.processed, total)) {
                outcome.cancelled = true;
                break;
            }
        }
        // A cancelled pass is left uncommitted.
        if (!outcome.cancelled)
            transaction.commit();
    } catch (...) {
        // The dataset is reopened even on failure. An Error from reopening is dropped, so the
        // original exception is the one rethrown.
        try {
            reopen();
        } catch (const Error&) {
        }
        throw;
    }
    reopen();
    // Nothing was committed, so a cancelled pass reports no changed records.
    if (outcome.cancelled)
        outcome.changed = 0;
    return outcome;
}

} // namespace zorvex
