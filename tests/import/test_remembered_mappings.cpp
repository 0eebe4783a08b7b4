/*
 * Tests how RememberedMappings saves the column-to-field pairings a user typed and offers them
 * back. remember() stores a mapping keyed by its exact header. offer() takes an automatic mapping
 * for a new file and returns it with the remembered boxes applied, but only when the header
 * matches. find() looks up what was stored for a header. Boxes hold field numbers as text, counted
 * from 1, with 0 meaning the column is left out.
 */
#include "common/gbk_text_file.h"
#include "import/remembered_mappings.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace zorvex;

class TestRememberedMappings : public QObject {
    Q_OBJECT
private:
    // The temporary folder lives for the whole test object; init() only clears the remembered file
    // inside it.
    QTemporaryDir m_dir;
    AppDir m_appDir;
    const QStringList m_fields{"联系人", "地址", "手机", "备注"};

private Q_SLOTS:
    void init()
    {
        // init() runs before every test slot, so each test starts with a set folder and no
        // remembered file.
        m_appDir = AppDir(m_dir.path());
        QDir().mkpath(m_appDir.path(QStringLiteral("set")));
        QFile::remove(m_appDir.path(RememberedMappings::FileName));
    }

    void nothingRememberedOffersNothing()
    {
        const ImportMapping automatic(m_fields, {"收件人", "地址"});
        QVERIFY(!RememberedMappings(m_appDir).offer(automatic));
    }

    void rememberedPairingIsOfferedForTheSameHeaderOnly()
    {
        ImportMapping typed(m_fields, {"收件人", "地址", "留言"});
        typed.setBox(0, QStringLiteral("1"));
        typed.setBox(2, QStringLiteral("4"));
        RememberedMappings(m_appDir).remember(typed);

        const std::optional<ImportMapping> offered = RememberedMappings(m_appDir).offer(ImportMapping(m_fields, {"收件人", "地址", "留言"}));
        QVERIFY(offered);
        // Box 1 (地址) was never typed, so it keeps its automatic 2 and Name pairing, while the
        // typed box comes back marked Remembered.
        QCOMPARE((QStringList{offered->box(0), offered->box(1), offered->box(2)}), (QStringList{"1", "2", "4"}));
        QCOMPARE(offered->pairing(0), ImportMapping::Pairing::Remembered);
        QCOMPARE(offered->pairing(1), ImportMapping::Pairing::Name);
        // Another order of the same names is another header.
        QVERIFY(!RememberedMappings(m_appDir).offer(ImportMapping(m_fields, {"地址", "收件人", "留言"})));
        // A header with fewer columns is another header as well.
        QVERIFY(!RememberedMappings(m_appDir).offer(ImportMapping(m_fields, {"收件人", "地址"})));
    }

    void aFieldNoLongerThereIsNotOffered()
    {
        ImportMapping typed(m_fields, {"收件人", "留言"});
        typed.setBox(1, QStringLiteral("4"));
        RememberedMappings(m_appDir).remember(typed);
        QVERIFY(RememberedMappings(m_appDir).offer(ImportMapping(m_fields, {"收件人", "留言"})));
        // Box 4 names 备注, which this three-field table lacks, so nothing is offered.
        QVERIFY(!RememberedMappings(m_appDir).offer(ImportMapping({"联系人", "地址", "手机"}, {"收件人", "留言"})));
    }

    // The header 订单编号, 收件人, 收货地址, paired once while the order table had `fieldsThen`
    // (收件人 typed as 联系人), is offered again once the table has 联系人, 地址, 订单编号.
    void leftOutColumnTakesAFieldAddedSince_data()
    {
        QTest::addColumn<QStringList>("fieldsThen");
        QTest::addColumn<QString>("fileThen");  // the file as an earlier version wrote it, else empty
        QTest::addColumn<QStringList>("typed");  // boxes of 订单编号 and 收货地址 typed then
        QTest::addColumn<QStringList>("offered"); // the three boxes offered now
        QTest::addColumn<ImportMapping::Pairing>("numberPairing");
        using P = ImportMapping::Pairing;
        const QStringList before{"联系人", "地址"};
        const QStringList after{"联系人", "地址", "订单编号"};
        // Back then the table had two fields, so 订单编号 could only be left out. Now it matches field
        // 3 by name, so it gets 3 with Name pairing, while 收货地址 keeps the remembered 2.
        QTest::newRow("field added since") << before << QString() << QStringList{"0", "2"} << QStringList{"3", "1", "2"} << P::Name;
        // Here 订单编号 was left out while its field existed, so it stays 0 and is marked None.
        QTest::newRow("left out while the field was there")
            << after << QString() << QStringList{"0", "2"} << QStringList{"0", "1", "2"} << P::None;
        // 收货地址 was left out and its field given to 订单编号: it stays out rather than share it.
        QTest::newRow("field held by a remembered column")
            << after << QString() << QStringList{"2", "0"} << QStringList{"2", "1", "0"} << P::Remembered;
        // The file pairs columns with field names and says nothing about 订单编号; it must give the
        // same offer as the field-added case.
        QTest::newRow("kept before fields were listed")
            << before << QStringLiteral("表头\t订单编号\t收件人\t收货地址\r\n\t收件人\t联系人\r\n\t收货地址\t地址\r\n")
            << QStringList() << QStringList{"3", "1", "2"} << P::Name;
    }
    void leftOutColumnTakesAFieldAddedSince()
    {
        QFETCH(QStringList, fieldsThen);
        QFETCH(QString, fileThen);
        QFETCH(QStringList, typed);
        QFETCH(QStringList, offered);
        QFETCH(ImportMapping::Pairing, numberPairing);
        const QStringList header{"订单编号", "收件人", "收货地址"};
        if (fileThen.isEmpty()) {
            // In every case box 1 (收件人) is typed as 1, which is 联系人.
            ImportMapping then(fieldsThen, header, ColumnSynonyms::builtIn());
            then.setBox(0, typed[0]);
            then.setBox(1, QStringLiteral("1"));
            then.setBox(2, typed[1]);
            RememberedMappings(m_appDir).remember(then);
        } else {
            QFile file(m_appDir.path(RememberedMappings::FileName));
            QVERIFY(file.open(QIODevice::WriteOnly));
            // The file is written GBK-encoded, the same way the store's own file is read back with
            // GbkText.
            file.write(GbkText::encode(fileThen));
        }
        const std::optional<ImportMapping> now = RememberedMappings(m_appDir).offer(
            ImportMapping({"联系人", "地址", "订单编号"}, header, ColumnSynonyms::builtIn()));
        QVERIFY(now);
        QCOMPARE((QStringList{now->box(0), now->box(1), now->box(2)}), offered);
        QCOMPARE(now->pairing(0), numberPairing);
    }

    void newestFirstAndOnePerHeader()
    {
        RememberedMappings store(m_appDir);
        // MaxHeaders + 5 distinct headers, 列0 onward, all remembered on one store, so the five
        // oldest must be dropped.
        for (int i = 0; i < RememberedMappings::MaxHeaders + 5; ++i) {
            ImportMapping m(m_fields, {QStringLiteral("列%1").arg(i), "地址"});
            m.setBox(0, QStringLiteral("1"));
            store.remember(m);
        }
        // 列1 is among the five dropped, 列0 to 列4.
        QVERIFY(!store.find({"列1", "地址"})); // the oldest ones are dropped
        ImportMapping last(m_fields, {"列54", "地址"});
        last.setBox(0, QStringLiteral("3"));
        // Remembering an existing header again replaces its entry and moves it to the front rather
        // than adding a second one.
        store.remember(last);
        // Box 3 is 手机, and find() returns column names mapped to field names.
        QCOMPARE(store.find({"列54", "地址"})->value("列54"), QStringLiteral("手机"));
        const QStringList lines = GbkText::readLines(m_appDir.path(RememberedMappings::FileName));
        QCOMPARE(lines.first(), QStringLiteral("表头\t列54\t地址"));
        QCOMPARE(lines.count(QStringLiteral("表头\t列54\t地址")), 1);
        // Even after the repeat, the file holds exactly MaxHeaders header lines.
        QCOMPARE(std::count_if(lines.begin(), lines.end(), [](const QString& l) { return l.startsWith(QStringLiteral("表头")); }),
                 RememberedMappings::MaxHeaders);
    }

    void unreadableFileOffersNothing()
    {
        QFile file(m_appDir.path(RememberedMappings::FileName));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Bytes that do not read as text; find() must then return nothing rather than fail.
        file.write("\xff\xff\xff\r\n");
        file.close();
        QVERIFY(!RememberedMappings(m_appDir).find({"收件人"}));
    }
};

QTEST_GUILESS_MAIN(TestRememberedMappings)
#include "test_remembered_mappings.moc"
