#include "storage/order_table_rules.h"

#include "common/date_formats.h"
#include "storage/dataset.h"
#include "storage/number_counter.h"

#include <memory>
#include <vector>

namespace zorvex::OrderTableRules {

namespace {

void setIfPresent(Dataset& orders, const Dataset::NamedField& field, const QVariant& value)
{
    const int index = field.indexIn(orders);
    if (index >= 0)
        orders.setValue(index, value);
}

// Today's date and the time of day as the new-record rule writes them, read from one clock
// reading so a record added at midnight does not get one day's date with the next day's time.
// Local time costs a time-zone check on every call, which an import of 100,000 rows would
// spend more time on than on its inserts, so the texts are formed again only once a second.
class RecordClock {
public:
    void refresh()
    {
        const qint64 second = QDateTime::currentMSecsSinceEpoch() / 1000;
        if (second == m_second)
            return;
        const QDateTime now = QDateTime::currentDateTime();
        m_date = shortDate(now.date());
        m_time = longTime(now.time());
        m_second = second;
    }
    const QVariant& date() const { return m_date; }
    const QVariant& time() const { return m_time; }

private:
    qint64 m_second = -1;
    // Kept as variants, so each record shares them instead of wrapping the texts again.
    QVariant m_date;
    QVariant m_time;
};

} // namespace

void attach(Dataset& orders)
{
    struct NewRecordFields {
        Dataset::NamedField shou{QStringLiteral("收")};
        Dataset::NamedField date{QStringLiteral("登记日期")};
        Dataset::NamedField time{QStringLiteral("登记时间")};
        Dataset::NamedField amount{QStringLiteral("金额小写")};
        RecordClock clock;
        const QVariant shouValue{QStringLiteral("收")};
        const QVariant noAmount{0};
    };
    orders.addAfterInsertHook([state = std::make_shared<NewRecordFields>()](Dataset& d) {
        state->clock.refresh();
        setIfPresent(d, state->shou, state->shouValue);
        setIfPresent(d, state->date, state->clock.date());
        setIfPresent(d, state->time, state->clock.time());
        setIfPresent(d, state->amount, state->noAmount);
    });
    auto ticked = std::make_shared<std::vector<Dataset::NamedField>>();
    for (const QString& field : {QStringLiteral("服务类型"), QStringLiteral("包装方式"), QStringLiteral("特别处理"),
                                 QStringLiteral("保险事项"), QStringLiteral("付费指示")})
        ticked->emplace_back(field);
    orders.addBeforePostHook([ticked, tick = QVariant(QStringLiteral("√"))](Dataset& d) {
        for (const Dataset::NamedField& field : *ticked)
            setIfPresent(d, field, tick);
    });
}

QString issueShangHanNumber(Dataset& orders, NumberCounter& counter)
{
    const int index = orders.fieldIndex(QStringLiteral("商函编号"));
    if (index < 0)
        return {};
    const QString issued = counter.issueNext();
    orders.setValue(index, issued);
    return issued;
}

} // namespace zorvex::OrderTableRules
