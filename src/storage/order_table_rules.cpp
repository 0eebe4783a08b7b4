#include "storage/order_table_rules.h"

#include "common/date_formats.h"
#include "storage/dataset.h"
#include "storage/number_counter.h"

namespace zorvex::OrderTableRules {

namespace {

void setIfPresent(Dataset& orders, const QString& field, const QVariant& value)
{
    const int index = orders.fieldIndex(field);
    if (index >= 0)
        orders.setValue(index, value);
}

} // namespace

void attach(Dataset& orders)
{
    orders.addAfterInsertHook([](Dataset& d) {
        setIfPresent(d, QStringLiteral("收"), QStringLiteral("收"));
        setIfPresent(d, QStringLiteral("登记日期"), todayShort());
        setIfPresent(d, QStringLiteral("登记时间"), nowLongTime());
        setIfPresent(d, QStringLiteral("金额小写"), 0);
    });
    orders.addBeforePostHook([](Dataset& d) {
        for (const QString& field : {QStringLiteral("服务类型"), QStringLiteral("包装方式"), QStringLiteral("特别处理"),
                                     QStringLiteral("保险事项"), QStringLiteral("付费指示")})
            setIfPresent(d, field, QStringLiteral("√"));
    });
}

void issueShangHanNumber(Dataset& orders, NumberCounter& counter)
{
    const int index = orders.fieldIndex(QStringLiteral("商函编号"));
    if (index >= 0)
        orders.setValue(index, counter.issueNext());
}

} // namespace zorvex::OrderTableRules
