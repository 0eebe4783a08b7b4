#pragma once

#include <QString>
#include <QStringList>

// The 15 order columns a benchmark form prints, the text of each for order `i`, and where each
// slot sits on the 230 × 127 mm form, shared by the Zorvex run and the bare program.
namespace bench {

inline const QStringList Fields = {"邮政编码", "地址", "公司名称", "部门", "联系人", "电话", "传真", "手机",
                                   "Email", "网址", "客户编号", "省市", "县市", "登记日期", "登记时间"};

inline QStringList textsOf(int i)
{
    const QString n = QString::number(i);
    return {QString::number(100000 + i % 800000), "浙江省金华市义乌市稠城街道工人北路" + n + "号",
            "义乌好物小店第" + n + "分店", "发货部", "收件人" + n, "0579-" + QString::number(85000000 + i),
            "传真" + n, QString::number(13800000000LL + i), "buyer" + n + "@例子.com", "店铺" + n,
            "K" + QString::number(1000000 + i), "浙江省", "义乌市", "2026-12-12", "10:00:00"};
}

// Slot n (0..14) in canvas px at the plain template scale of 2 px per mm.
inline int slotX(int n) { return n < 8 ? 40 : 240; }
inline int slotY(int n) { return 20 + 28 * (n % 8); }
constexpr double CanvasPxPerMm = 2.0;
constexpr int FontPoints = 10;

} // namespace bench
