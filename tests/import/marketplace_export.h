/*
 * Builds an order export in memory, GBK-encoded, with the given number of rows, and also holds the
 * values each row is expected to store after import. The constructor writes the header line first.
 * For each row it picks an address shape by i modulo 7 and 11 and a note shape by i modulo 3,
 * records the expected Row, and writes the cells in header order using the export's formatting.
 * The whole text is encoded once at the end, so bytes() and rows() stay aligned row by row.
 */
#pragma once

#include "common/gbk_text_file.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace zorvex::test {

// An order export as the marketplace writes it, in GBK: order numbers and waybill numbers as
// ="…", phones with a leading ', quoted multi-line buyer notes, addresses ending in a postal
// code in brackets (half- or full-width, or none), and what each row should store.
struct MarketplaceExport {
    static QStringList header()
    {
        // The 23 column names, in the same order as each row's cells; the constructor joins them
        // with commas to form the header line.
        return QStringLiteral("订单编号,买家会员名,买家支付宝账号,买家应付货款,买家应付邮费,总金额,买家实际支付金额,"
                              "订单状态,买家留言,收货人姓名,收货地址,运送方式,联系电话,联系手机,订单创建时间,"
                              "订单付款时间,宝贝标题,宝贝种类,物流单号,物流公司,订单备注,宝贝总数量,店铺名称")
            .split(u',');
    }

    struct Row {
        // Holds what one row should store; a value left null, such as postalCode in the
        // comma-address rows or note when i%3 is 1, means nothing is stored.
        QString orderNumber, name, address, postalCode, province, city, phone, mobile, note, paid;
    };

    explicit MarketplaceExport(int rows)
    {
        QString text = header().join(u',') + QStringLiteral("\r\n");
        for (int i = 0; i < rows; ++i) {
            Row r;
            // A fixed prefix followed by i padded to nine digits; for example, i=5 gives
            // 2024010112000000005.
            r.orderNumber = QStringLiteral("2024010112%1").arg(i, 9, 10, QChar(u'0'));
            r.name = QStringLiteral("收件人%1").arg(i);
            QString written;
            // The i%7 test comes first, so i=0 and i=77 take the full-width-bracket shape. Only
            // multiples of 11 that are not multiples of 7, such as 11 or 22, reach the branch with
            // no code.
            if (i % 7 == 0) {
                r.province = QStringLiteral("上海");
                r.city = QStringLiteral("上海市");
                r.address = QStringLiteral("上海 上海市 浦东新区 世纪大道%1号").arg(i);
                r.postalCode = QStringLiteral("200120");
                written = r.address + QStringLiteral("（200120）");
            } else if (i % 11 == 0) {
                r.province = QStringLiteral("北京");
                r.city = QStringLiteral("北京市");
                // The address holds a comma, so its cell must stay quoted. It has no bracketed
                // suffix, so postalCode stays null.
                r.address = QStringLiteral("北京 北京市 朝阳区 建国路%1号, 3层").arg(i);
                written = r.address;
            } else {
                r.province = QStringLiteral("浙江省");
                r.city = QStringLiteral("杭州市");
                r.address = QStringLiteral("浙江省 杭州市 西湖区 文三路%1号").arg(i);
                // The code ends in i%10; for example, i=13 gives 310013, written in half-width
                // brackets.
                r.postalCode = QStringLiteral("31001%1").arg(i % 10);
                written = r.address + u'(' + r.postalCode + u')';
            }
            // The phone pads i to four digits (i=3 gives 0571-88880003). The mobile is 138
            // followed by i padded to eight digits (i=0 gives 13800000000).
            r.phone = QStringLiteral("0571-8888%1").arg(i, 4, 10, QChar(u'0'));
            r.mobile = QStringLiteral("138%1").arg(i, 8, 10, QChar(u'0'));
            QString writtenNote;
            // Notes cycle with i%3: 0 gives a quoted two-line note containing a comma, 1 gives an
            // empty cell, and 2 gives a note whose inner quotes are doubled when written.
            if (i % 3 == 0) {
                r.note = QStringLiteral("请用顺丰\r\n周末送货, 谢谢%1").arg(i);
                writtenNote = u'"' + r.note + u'"';
            } else if (i % 3 == 1) {
                writtenNote = QString(); // an empty cell: nothing is stored
            } else {
                r.note = QStringLiteral("说\"轻放\"");
                writtenNote = QStringLiteral("\"说\"\"轻放\"\"\"");
            }
            // For example, i=3 gives 13.50; the import test compares this value as a number, not
            // as text.
            r.paid = QStringLiteral("%1.50").arg(10 + i);
            m_rows.append(r);
            // The cells follow header order. Order and waybill numbers are wrapped as ="…", phone
            // and mobile get a leading apostrophe, and the address is always quoted.
            const QStringList cells{
                QStringLiteral("=\"%1\"").arg(r.orderNumber), QStringLiteral("buyer%1").arg(i),
                QStringLiteral("buyer%1@example.com").arg(i), QStringLiteral("59.90"), QStringLiteral("0.00"),
                QStringLiteral("59.90"), r.paid, QStringLiteral("卖家已发货"), writtenNote, r.name,
                u'"' + written + u'"', QStringLiteral("快递"), u'\'' + r.phone, u'\'' + r.mobile,
                QStringLiteral("2024-01-01 10:00:00"), QStringLiteral("2024-01-01 10:05:00"),
                QStringLiteral("\"连衣裙,红色\""), QStringLiteral("1"), QStringLiteral("=\"7700%1\"").arg(i),
                QStringLiteral("顺丰速运"), QStringLiteral("订单备注%1").arg(i), QStringLiteral("1"), QStringLiteral("小店")};
            text += cells.join(u',') + QStringLiteral("\r\n");
        }
        // Encoding happens only after every row is built, so m_bytes holds exactly the rows listed
        // in m_rows.
        m_bytes = GbkText::encode(text);
    }

    const QByteArray& bytes() const { return m_bytes; }
    const QList<Row>& rows() const { return m_rows; }

private:
    QByteArray m_bytes;
    QList<Row> m_rows;
};

} // namespace zorvex::test
