#pragma once

#include <QString>
#include <QStringList>

// The thermal labels both barcode benchmarks print: the order fields of label `i`, its tracking
// number (Code 128) and order number (QR), and where the codes sit on the 100 × 150 mm label.
namespace zorvex::bench {

inline const QStringList LabelFields = {"联系人", "电话", "手机", "地址", "省市", "县市"};

inline QStringList labelTextsOf(int i)
{
    const QString n = QString::number(i);
    return {"收件人" + n, "0579-" + QString::number(85000000 + i), QString::number(13800000000LL + i),
            "浙江省金华市义乌市稠城街道工人北路" + n + "号", "浙江省", "义乌市"};
}

inline QString trackingNumberOf(int i) { return QString::number(773000000000000000LL + i); }
inline QString orderNumberOf(int i) { return "TB" + QString::number(3812000000000000LL + i); }

// Top-left corners in mm, and the QR code's side.
constexpr double TrackingXMm = 5, TrackingYMm = 3;
constexpr double QrXMm = 65, QrYMm = 110, QrSizeMm = 30;

} // namespace zorvex::bench
