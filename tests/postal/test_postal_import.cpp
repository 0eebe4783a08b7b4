#include "postal_fixture.h"

#include "common/error.h"
#include "common/gbk_text_file.h"
#include "postal/postal_import.h"

using namespace zorvex;

// The postal table filled from CSV files: the shared national table stored exactly and in its
// order, refused over rows unless replacing, and bad files or failures leaving it as it was.
class TestPostalImport : public QObject {
    Q_OBJECT

    static const inline QString Small = QStringLiteral("邮政编码,省市,县市\r\n100000,北京市,北京市\r\n050000,河北省,石家庄市\r\n");

    // Each row comes back as "name|type". The type of the named column is returned, or an empty
    // string when no column has that name.
    static QString declaredType(test::PostalFixture& f, const QString& column)
    {
        for (const QString& row : test::PostalFixture::rows(f.data().databases().ownData(),
                                                            QStringLiteral("SELECT name, type FROM pragma_table_info('邮政编码')"))) {
            if (row.section(u'|', 0, 0) == column)
                return row.section(u'|', 1);
        }
        return {};
    }

private Q_SLOTS:
    void sharedTableImportRefusedAgainThenReplaced()
    {
        test::PostalFixture f;
        PostalImport import(f.data());
        const PostalImport::Outcome first = import.run(test::PostalFixture::sharedCsv(), false);
        // The shared file gives 3133 rows. Its 地市 column is left out, and its seven-character
        // codes such as 4453011 widen the code column to char(7).
        QCOMPARE(first.imported, 3133);
        QCOMPARE(first.leftOutColumns, QStringList({"地市"}));
        QCOMPARE(first.widenedFields, QStringList({"邮政编码 char(6) → char(7)"}));
        QCOMPARE(declaredType(f, "邮政编码"), QStringLiteral("char(7)"));
        const QStringList rows = f.postalRows();
        QCOMPARE(rows.size(), 3133);
        // The first row is the file's first line, so rows are stored in file order.
        QCOMPARE(rows.first(), QStringLiteral("100000|北京市|北京市"));
        QVERIFY(rows.contains(QStringLiteral("890至896|福建省|金门县")));
        QVERIFY(rows.contains(QStringLiteral("4453011|河南省|凤泉区")));
        QVERIFY(rows.contains(QStringLiteral("050000|河北省|石家庄市")));
        // Codes stay text: leading zeros kept.
        QCOMPARE(test::PostalFixture::rows(f.data().databases().ownData(),
                                           "SELECT DISTINCT typeof(邮政编码) FROM 邮政编码"),
                 QStringList({"text"}));
        // The postal page shows the new rows.
        QCOMPARE(f.data().postal().recordCount(), 3133);
        // Both the postal model's count and postRecCount reflect the new rows.
        QCOMPARE(f.data().postRecCount(), 3133);

        // Without replace, an import over a non-empty table must throw, with the count of existing
        // rows in its message.
        try {
            import.run(test::PostalFixture::sharedCsv(), false);
            QFAIL("a second import over rows was not refused");
        } catch (const Error& e) {
            QCOMPARE(e.message(), PostalImport::notEmptyMessage(3133));
        }
        QCOMPARE(f.postalRows(), rows);

        // Replacing stores the same rows again, and there is no further widening because the
        // column is already char(7).
        const PostalImport::Outcome replaced = import.run(test::PostalFixture::sharedCsv(), true);
        QCOMPARE(replaced.imported, 3133);
        QVERIFY(replaced.widenedFields.isEmpty());
        QCOMPARE(f.postalRows(), rows);
    }

    void badFileLeavesTheTableAsItWas_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message"); // %1 = the file's path
        QTest::newRow("no 邮政编码 column") << QByteArray("省市,县市\r\n北京市,北京市\r\n")
                                         << "文件 %1 第 1 行：没有“邮政编码”列，没有导入。";
        QTest::newRow("undecodable bytes") << GbkText::encode(QStringLiteral("邮政编码,省市,县市\r\n100000,北京市,北京市\r\n200000,"))
                                                  + QByteArray("\xff\xff,x\r\n")
                                           << "文件 %1 第 3 行含有无法识别的字符（不是 GBK 编码的文本）。";
        // The length 16 is given explicitly because the literal contains NUL bytes, which would
        // otherwise end it early.
        QTest::newRow("binary file") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)
                                     << "文件 %1 不是 CSV 文本文件（含有二进制数据）。";
    }
    void badFileLeavesTheTableAsItWas()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        test::PostalFixture f;
        PostalImport import(f.data());
        import.run(f.writeFile("small.csv", Small.toUtf8()), false);
        const QStringList before = f.postalRows();
        const QString path = f.writeFile("bad.csv", bytes);
        try {
            import.run(path, true);
            QFAIL("a bad file was imported");
        } catch (const Error& e) {
            QCOMPARE(e.message(), message.arg(path));
        }
        QCOMPARE(f.postalRows(), before);
    }

    void failureHalfwayRollsEverythingBack()
    {
        test::PostalFixture f;
        PostalImport import(f.data());
        import.run(f.writeFile("small.csv", Small.toUtf8()), false);
        const QStringList before = f.postalRows();
        // The shared table repeats codes, which a unique index refuses some way into the file.
        f.execOwn(QStringLiteral("CREATE UNIQUE INDEX one_code ON 邮政编码 (邮政编码)"));
        try {
            import.run(test::PostalFixture::sharedCsv(), true);
            QFAIL("duplicate codes went in");
        } catch (const Error& e) {
            // The message starts with the file's path and the words for a line number, naming the
            // line where the insert failed.
            QVERIFY2(e.message().startsWith(QStringLiteral("文件 %1 第 ").arg(test::PostalFixture::sharedCsv())),
                     qPrintable(e.message()));
        }
        QCOMPARE(f.postalRows(), before);
        // The widening to char(7) is rolled back along with the rows.
        QCOMPARE(declaredType(f, "邮政编码"), QStringLiteral("char(6)"));
        // The postal model still counts the two seeded rows.
        QCOMPARE(f.data().postal().recordCount(), 2);
    }

    void codesStayTextInAColumnDeclaredAsNumber()
    {
        test::PostalFixture f;
        // The model is closed before its table is dropped and recreated.
        f.data().postal().close();
        f.execOwn(QStringLiteral("DROP TABLE 邮政编码"));
        f.execOwn(QStringLiteral("CREATE TABLE 邮政编码 (邮政编码 number, 省市 char(20), 县市 char(40))"));
        const PostalImport::Outcome outcome = PostalImport(f.data()).run(f.writeFile("small.csv", Small.toUtf8()), false);
        // A number column is retyped to char(6), so 050000 is stored as text with its leading
        // zero.
        QCOMPARE(outcome.widenedFields, QStringList({"邮政编码 number → char(6)"}));
        QCOMPARE(f.postalRows(), QStringList({"100000|北京市|北京市", "050000|河北省|石家庄市"}));
        QCOMPARE(declaredType(f, "邮政编码"), QStringLiteral("char(6)"));
    }

    void cancelKeepsNothing()
    {
        test::PostalFixture f;
        PostalImport import(f.data());
        int calls = 0;
        // Returning false at the first report, when done is ProgressEvery of 3133 rows, cancels
        // the import. The count of 1 shows that no further report followed.
        const PostalImport::Outcome outcome = import.run(test::PostalFixture::sharedCsv(), false, [&](int done, int total) {
            ++calls;
            return !(done == PostalImport::ProgressEvery && total == 3133);
        });
        QVERIFY(outcome.cancelled);
        QCOMPARE(outcome.imported, 0);
        QCOMPARE(calls, 1);
        QVERIFY(f.postalRows().isEmpty());
        // Cancelling also undoes the column type change, so the table keeps its rows and its
        // char(6) column.
        QCOMPARE(declaredType(f, "邮政编码"), QStringLiteral("char(6)"));
    }
};

QTEST_GUILESS_MAIN(TestPostalImport)
#include "test_postal_import.moc"
