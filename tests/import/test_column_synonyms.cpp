/*
 * Tests how the column synonym file is loaded. loadFrom writes the given bytes, or nothing at all,
 * into a fresh application directory and then calls ColumnSynonyms::load. The tests check the
 * resulting rules and warning. The built-in rules must cover the marketplace export's names. A
 * readable GBK, UTF-8 or UTF-8-with-BOM file gives its own rules, with comment and blank lines
 * skipped and spaces trimmed. A malformed line or undecodable bytes fall back to the built-in
 * rules with a one-line warning.
 */
#include "common/gbk_text_file.h"
#include "import/column_synonyms.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace zorvex;

class TestColumnSynonyms : public QObject {
    Q_OBJECT
private:
    // Passing nullptr writes no file, so load sees the file as absent. A short write stops the
    // whole test run through qFatal. The temporary directory is removed on return, so the returned
    // Loaded cannot depend on it.
    static ColumnSynonyms::Loaded loadFrom(const QByteArray* bytes)
    {
        QTemporaryDir dir;
        const AppDir appDir(dir.path());
        // The set folder is created even when no file is written, so the absent case tests a
        // missing file rather than a missing folder.
        QDir().mkpath(appDir.path(QStringLiteral("set")));
        if (bytes) {
            QFile file(appDir.path(ColumnSynonyms::FileName));
            if (!file.open(QIODevice::WriteOnly) || file.write(*bytes) != bytes->size())
                qFatal("cannot write the synonym file");
        }
        return ColumnSynonyms::load(appDir);
    }

private Q_SLOTS:
    void builtInRulesHoldTheExportsNames()
    {
        const QList<ColumnSynonyms::Rule> rules = ColumnSynonyms::builtIn().rules();
        for (const ColumnSynonyms::Rule& rule : QList<ColumnSynonyms::Rule>{
                 {"收货人姓名", "联系人"}, {"收货地址", "地址"}, {"联系手机", "手机"}, {"联系电话", "电话"},
                 {"买家留言", "备注"}, {"订单备注", "备注"}, {"买家实际支付金额", "金额小写"}})
            QVERIFY2(rules.contains(rule), qPrintable(rule.column));
        // Both names map to 备注, so their order matters. The import command's dry run shows 订单备注
        // left out, meaning the earlier rule for a field is the one applied.
        QVERIFY(rules.indexOf(ColumnSynonyms::Rule{"买家留言", "备注"}) < rules.indexOf(ColumnSynonyms::Rule{"订单备注", "备注"}));
    }

    void load_data()
    {
        QTest::addColumn<bool>("present");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("columns"); // the rules' columns in order; empty: built-in
        QTest::addColumn<bool>("warned");
        // The sample has a comment line, a blank line, and a rule padded with spaces. It must load
        // as exactly 收件人 and 手机号, with the last rule's field trimmed to 手机.
        const QString text = QStringLiteral("# 说明\r\n收件人=联系人\r\n\r\n 手机号 = 手机 \r\n");
        QTest::newRow("absent: built-in, quietly") << false << QByteArray() << QStringList() << false;
        QTest::newRow("GBK") << true << GbkText::encode(text) << QStringList{"收件人", "手机号"} << false;
        QTest::newRow("UTF-8") << true << text.toUtf8() << QStringList{"收件人", "手机号"} << false;
        QTest::newRow("UTF-8 with BOM") << true << "\xEF\xBB\xBF" + text.toUtf8() << QStringList{"收件人", "手机号"} << false;
        QTest::newRow("a line without =") << true << GbkText::encode(QStringLiteral("收件人=联系人\r\n手机号\r\n"))
                                          << QStringList() << true;
        QTest::newRow("an empty field") << true << GbkText::encode(QStringLiteral("收件人=\r\n")) << QStringList() << true;
        QTest::newRow("bytes of no encoding") << true << QByteArray("\xff\xfe\x41=\x42\r\n") << QStringList() << true;
    }
    void load()
    {
        QFETCH(bool, present);
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, columns);
        QFETCH(bool, warned);
        const ColumnSynonyms::Loaded loaded = loadFrom(present ? &bytes : nullptr);
        // An empty expected list stands for the fallback, so the rules are compared in full
        // against the built-in ones.
        if (columns.isEmpty()) {
            QCOMPARE(loaded.synonyms.rules(), ColumnSynonyms::builtIn().rules());
        } else {
            QStringList actual;
            for (const ColumnSynonyms::Rule& rule : loaded.synonyms.rules())
                actual.append(rule.column);
            QCOMPARE(actual, columns);
            QCOMPARE(loaded.synonyms.rules().last().field, QStringLiteral("手机"));
        }
        QCOMPARE(!loaded.warning.isEmpty(), warned);
        // The warning must fit on one line, because the command prints it as a single prefixed
        // message.
        if (warned)
            QVERIFY(!loaded.warning.contains(u'\n'));
    }

    void badLineIsNamed()
    {
        const QByteArray bytes = GbkText::encode(QStringLiteral("收件人=联系人\r\n手机号\r\n"));
        // The message names the file's relative path, the bad line's number counted from 1, and
        // that line's text.
        QCOMPARE(loadFrom(&bytes).warning,
                 QStringLiteral("列名对应文件不能使用（set/importnames.txt 第2行“手机号”不是“列名=字段”的形式），本次按内置的列名对应。"));
    }
};

QTEST_GUILESS_MAIN(TestColumnSynonyms)
#include "test_column_synonyms.moc"
