/*
 * Tests ImportMapping, which pairs each CSV column (a row of the mapping) with a table field (an
 * item numbered from 1). Each pairing is stored as a box string, where 0 means the column is not
 * imported. Most cases build the mapping from a field list and a column list, sometimes with
 * ColumnSynonyms. They then read box(), pairing() and isGuessed() row by row and compare the
 * results with compact strings from the data functions. The other cases cover remembered pairings
 * applied with applyFields, the size limits, the refusal message for bad boxes, and assignments()
 * when two rows name the same item.
 */
#include "import/import_mapping.h"

#include <QtTest>

using namespace zorvex;

class TestImportMapping : public QObject {
    Q_OBJECT
private:
    // Builds one character per row, g for a position guess and - otherwise, so a data row can
    // state every flag as a short string.
    static QString guessMarks(const ImportMapping& m)
    {
        QString marks;
        for (int row = 0; row < m.rowCount(); ++row)
            marks += m.isGuessed(row) ? u'g' : u'-';
        return marks;
    }

private Q_SLOTS:
    void standardItems_data()
    {
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QStringList>("items");
        // Traced: id and ADODATASET7 are removed as the first matches in any letter case, while
        // the later ID and adodataset7 stay, so each of the two names is removed once.
        QTest::newRow("ID and ADODataSet7 once, any case")
            << QStringList{"id", "x", "ADODATASET7", "ID", "adodataset7"} << QStringList{"x", "ID", "adodataset7"};
        QTest::newRow("absent names") << QStringList{"订单ID", "联系人"} << QStringList{"订单ID", "联系人"};
    }
    void standardItems()
    {
        QFETCH(QStringList, fields);
        QFETCH(QStringList, items);
        QCOMPARE(ImportMapping::standardItems(fields), items);
        // The constructor applies the same filtering, checked here with a single column.
        QCOMPARE(ImportMapping(fields, {"c"}).items(), items);
    }

    void pairing_data()
    {
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QStringList>("columns");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QString>("guessed");
        // ID is dropped from the items, so 联系人 is 1, Email 2 and 电话 3. EMAIL therefore gets box 2.
        QTest::newRow("names match ignoring letter case")
            << QStringList{"ID", "联系人", "Email", "电话"} << QStringList{"EMAIL", "联系人", "电话"}
            << QStringList{"2", "1", "3"} << "---";
        // No column name matches any item, so column n is guessed to item n.
        QTest::newRow("a file of unknown names is paired by position")
            << QStringList{"联系人", "地址", "电话"} << QStringList{"收件人", "收货地址", "手机号码"}
            << QStringList{"1", "2", "3"} << "ggg";
        // Here one name match is enough to turn off position guessing for the other columns.
        QTest::newRow("one known name: unknown columns stay 0, not guessed")
            << QStringList{"联系人", "地址", "电话"} << QStringList{"联系人", "收货地址", "手机号码"}
            << QStringList{"1", "0", "0"} << "---";
        // Guessing stops at the number of items: x gets 1, while y and z stay 0.
        QTest::newRow("no guess past the last item")
            << QStringList{"a"} << QStringList{"x", "y", "z"} << QStringList{"1", "0", "0"} << "g--";
        // The column ' 电话' with its leading space matches nothing. Because 地址 matched by name, no
        // guessing follows.
        QTest::newRow("only letter case is ignored, not spaces")
            << QStringList{"电话", "地址"} << QStringList{"地址", " 电话"} << QStringList{"2", "0"} << "--";
        // Items past 99 still pair by name: F105 matches f105 despite the case. f121 stays 0
        // because only the first 120 fields become items, as limits() shows.
        QTest::newRow("item 100 and later by name")
            << [] { QStringList f; for (int i = 1; i <= 130; ++i) f << QStringLiteral("f%1").arg(i); return f; }()
            << QStringList{"F105", "f120", "f121"} << QStringList{"105", "120", "0"} << "---";
    }
    void pairing()
    {
        QFETCH(QStringList, fields);
        QFETCH(QStringList, columns);
        QFETCH(QStringList, boxes);
        QFETCH(QString, guessed);
        const ImportMapping mapping(fields, columns);
        QStringList actual;
        for (int row = 0; row < mapping.rowCount(); ++row)
            actual.append(mapping.box(row));
        QCOMPARE(actual, boxes);
        QCOMPARE(guessMarks(mapping), guessed);
    }

    void synonyms_data()
    {
        QTest::addColumn<QStringList>("columns");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QString>("how"); // n by name, s by synonym, g guessed, - none
        // Items: 1 联系人, 2 地址, 3 手机, 4 备注, 5 金额小写, 6 订单编号.
        QTest::newRow("the export's names")
            << QStringList{"订单编号", "买家会员名", "收货人姓名", "收货地址", "联系手机", "买家留言", "订单备注", "买家实际支付金额"}
            << QStringList{"6", "0", "1", "2", "3", "4", "0", "5"} << "n-ssss-s";
        // 买家留言 and 订单备注 both map to 备注. In the row above, 买家留言 took item 4 and 订单备注 stayed 0. Here
        // 买家留言 is absent, so 订单备注 gets item 4.
        QTest::newRow("订单备注 takes 备注 when 买家留言 is absent")
            << QStringList{"收货人姓名", "订单备注"} << QStringList{"1", "4"} << "ss";
        // The column named 备注 pairs by name with item 4, and 买家留言 stays 0 instead of also claiming
        // it.
        QTest::newRow("a column of the field's own name beats a synonym")
            << QStringList{"买家留言", "备注"} << QStringList{"0", "4"} << "-n";
        // RECEIVER matches the rule receiver despite the case and pairs with 联系人, item 1.
        QTest::newRow("letter case of a synonym is ignored")
            << QStringList{"RECEIVER", "x"} << QStringList{"1", "0"} << "s-";
        // 联系电话 maps to 电话, which is not among the items. With no name or synonym match, both
        // columns fall back to position and get 1 and 2.
        QTest::newRow("a synonym for a field the table lacks pairs nothing")
            << QStringList{"联系电话", "x"} << QStringList{"1", "2"} << "gg";
    }
    void synonyms()
    {
        QFETCH(QStringList, columns);
        QFETCH(QStringList, boxes);
        QFETCH(QString, how);
        // Each rule pairs a column name from a file with a field name of the table; two rules here
        // share the field 备注.
        const ColumnSynonyms synonyms({{"收货人姓名", "联系人"}, {"收货地址", "地址"}, {"联系手机", "手机"}, {"联系电话", "电话"},
                                       {"买家留言", "备注"}, {"订单备注", "备注"}, {"买家实际支付金额", "金额小写"},
                                       {"receiver", "联系人"}});
        const ImportMapping mapping({"联系人", "地址", "手机", "备注", "金额小写", "订单编号"}, columns, synonyms);
        QStringList actual;
        QString marks;
        for (int row = 0; row < mapping.rowCount(); ++row) {
            actual.append(mapping.box(row));
            const ImportMapping::Pairing p = mapping.pairing(row);
            marks += p == ImportMapping::Pairing::Name       ? u'n'
                     : p == ImportMapping::Pairing::Synonym  ? u's'
                     : p == ImportMapping::Pairing::Position ? u'g'
                                                             : u'-';
        }
        QCOMPARE(actual, boxes);
        QCOMPARE(marks, how);
    }

    void applyFieldsKeepsMarksOfUnchangedRows()
    {
        const ColumnSynonyms synonyms(QList<ColumnSynonyms::Rule>{{"收货人姓名", "联系人"}});
        ImportMapping mapping({"联系人", "地址", "备注"}, {"收货人姓名", "地址", "x"}, synonyms);
        // The remembered pairs replace the whole mapping. 地址 is not named in them, so it drops to
        // 0 and None even though it matched by name. 收货人姓名 gets the same item its synonym gave and
        // keeps the Synonym mark. x goes to item 3, marked Remembered. nullopt means every named
        // field exists.
        QCOMPARE(mapping.applyFields({{"收货人姓名", "联系人"}, {"x", "备注"}}, ImportMapping::Pairing::Remembered), std::nullopt);
        QCOMPARE(mapping.box(0), QStringLiteral("1"));
        QCOMPARE(mapping.pairing(0), ImportMapping::Pairing::Synonym);
        QCOMPARE(mapping.box(1), QStringLiteral("0"));
        QCOMPARE(mapping.pairing(1), ImportMapping::Pairing::None);
        QCOMPARE(mapping.box(2), QStringLiteral("3"));
        QCOMPARE(mapping.pairing(2), ImportMapping::Pairing::Remembered);
        // A field the table no longer has leaves the mapping as it was.
        const ImportMapping before = mapping;
        // The return value is the name of the field the table lacks. pairedFields() still reports
        // the pairs from the earlier call.
        QCOMPARE(mapping.applyFields({{"x", "旧字段"}}, ImportMapping::Pairing::Remembered), QString("旧字段"));
        QCOMPARE(mapping.box(2), before.box(2));
        QCOMPARE(mapping.pairedFields(), (QHash<QString, QString>{{"收货人姓名", "联系人"}, {"x", "备注"}}));
    }

    void limits()
    {
        QStringList fields, columns;
        for (int i = 1; i <= 125; ++i)
            fields << QStringLiteral("f%1").arg(i);
        for (int i = 1; i <= 62; ++i)
            columns << QStringLiteral("c%1").arg(i);
        // 125 fields give 120 items, with the last five reported as left out. 62 columns give 60
        // rows, with c61 and c62 left out.
        const ImportMapping mapping(fields, columns);
        QCOMPARE(mapping.items().size(), 120);
        QCOMPARE(mapping.leftOutItems(), (QStringList{"f121", "f122", "f123", "f124", "f125"}));
        QCOMPARE(mapping.rowCount(), 60);
        QCOMPARE(mapping.leftOutColumns(), (QStringList{"c61", "c62"}));
    }

    void refusal_data()
    {
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QString>("message");
        const QString nothing = QStringLiteral("导入数据项目没有填写对应号码！\r在对应号中填入左边的数据库标准项目中的项目名称前面的序号");
        // %1 is the column name and %2 the text as typed. The range ends at 3 because this mapping
        // has three items.
        const QString bad = QStringLiteral("导入数据项目“%1”的对应号“%2”不对：请填 0（不导入）或左边数据库标准项目的序号 1 到 3。");
        QTest::newRow("every box 0") << QStringList{"0", "0"} << nothing;
        // 00 is taken as zero, so it leaves the column out instead of counting as a bad number.
        QTest::newRow("00 leaves a column out too") << QStringList{"00", "0"} << nothing;
        QTest::newRow("empty box") << QStringList{"1", ""} << bad.arg("c2", "");
        QTest::newRow("no such item") << QStringList{"4", "1"} << bad.arg("c1", "4");
        QTest::newRow("letters") << QStringList{"0", "a"} << bad.arg("c2", "a");
        // A leading plus sign is refused, so only bare digits pass.
        QTest::newRow("sign") << QStringList{"+1", "0"} << bad.arg("c1", "+1");
        QTest::newRow("valid") << QStringList{"3", "0"} << QString();
    }
    void refusal()
    {
        QFETCH(QStringList, typed);
        QFETCH(QString, message);
        ImportMapping mapping({"a", "b", "c"}, {"c1", "c2"});
        for (int row = 0; row < typed.size(); ++row)
            mapping.setBox(row, typed[row]);
        // refusal() is empty for a valid mapping; value_or turns that into an empty string so
        // every row can compare against message.
        QCOMPARE(mapping.refusal().value_or(QString()), message);
    }

    // Rows 0 and 2 both name item 2. assignments() keeps only the later one, so column 2 maps to
    // item 2, column 3 maps to item 1, and row 1 (box 0) yields nothing.
    void highestRowWins()
    {
        ImportMapping mapping({"a", "b", "c"}, {"c1", "c2", "c3", "c4"});
        for (const auto& [row, box] : QList<QPair<int, QString>>{{0, "2"}, {1, "0"}, {2, "2"}, {3, "1"}})
            mapping.setBox(row, box);
        QVERIFY(!mapping.isGuessed(3));
        const QList<ImportMapping::Assignment> a = mapping.assignments();
        QCOMPARE(a.size(), 2);
        QCOMPARE(a[0].column, 2);
        QCOMPARE(a[0].item, 2);
        QCOMPARE(a[1].column, 3);
        QCOMPARE(a[1].item, 1);
    }
};

QTEST_GUILESS_MAIN(TestImportMapping)
#include "test_import_mapping.moc"
