#pragma once

#include <QString>

namespace zorvex {

class Dataset;
class NumberCounter;

// The rules of an order table, attached to the orders dataset so they run on every insert and
// save, whoever makes them (pages, entry panels, the import):
// - after insert: 收 = "收", 登记日期 = today "yyyy-MM-dd", 登记时间 = now, 金额小写 = 0;
// - before save: 服务类型, 包装方式, 特别处理, 保险事项, 付费指示 = "√", changed or not.
// Each rule applies only when the table has that field (letter case ignored).
namespace OrderTableRules {

void attach(Dataset& orders);

// The add command's `商函编号`: issued from the counter when the table has that field. Returns
// the text issued, empty when the table has no such field.
QString issueShangHanNumber(Dataset& orders, NumberCounter& counter);

} // namespace OrderTableRules

} // namespace zorvex
