/*
 * Tests RecordBinder::bind, which fills the form model's elements from the current order and
 * sender rows using the template record and a BindingSources holding a fixed time. Bound assembles
 * the parts in the order bind needs: the data module connects and opens its tables, the session
 * opens the template, then the editor rebuilds its model. Each case first edits the template
 * parameters or the order table, then binds and reads elements back. bind returns an empty string
 * on success and a message when it refuses, and it throws Error for a join list naming an unknown
 * column.
 */
#include "print_fixture.h"

#include "common/error.h"
#include "common/font_substitutions.h"
#include "common/gbk_text_file.h"
#include "common/prompter.h"
#include "designer/form_editor.h"
#include "print/record_binder.h"
#include "storage/data_module.h"
#include "storage/working_folder.h"
#include "template/template_session.h"

#include <QImage>
#include <QSqlQuery>
#include <QtTest>

using namespace zorvex;

// Binding of the fixture's order (张伟, 100020) to the template "测试单", on real files.
class TestRecordBinder : public QObject {
    Q_OBJECT
private:
    struct Bound {
        explicit Bound(test::PrintFixture& f)
            : data(f.folder.appDir()), session(f.folder.appDir()), editor(session, prompter)
        {
            data.connectOrderDatabase();
            data.connectOwnData();
            data.openSenders();
            data.openOrderTable(WorkingFolder::DefaultOrderTable);
            session.open(test::PrintFixture::TemplateName);
            editor.rebuild();
        }
        // A fixed time makes the date slots predictable: 年 2024, 月 03, 日 05, 时 9, 分 7.
        QString bind(const QDateTime& now = QDateTime(QDate(2024, 3, 5), QTime(9, 7)))
        {
            BindingSources sources{&data.orders(), &data.senders(), data.isServerMode(), data.appDir(), now};
            return RecordBinder::bind(editor.model(), session.record(), sources);
        }
        QString slot(int n) { return editor.model().element({ElementKind::RecipientSlot, n}).text; }
        QString digits()
        {
            QString s;
            // Six postal digit boxes joined with '|'. An empty box contributes a bare '|', so
            // all-empty reads "||||||".
            for (int k = 1; k <= 6; ++k)
                s += editor.model().element({ElementKind::RecipientPostDigit, k}).text + u'|';
            return s;
        }
        DataModule data;
        TemplateSession session;
        ScriptedPrompter prompter;
        // Members are built in declaration order, and the editor's initializer uses session and
        // prompter, so it must stay declared after both.
        FormEditor editor;
    };

    static void setOrder(test::PrintFixture& f, const QString& column, const QString& value)
    {
        QSqlQuery q(f.folder.databases().orderDatabase());
        // No WHERE clause: every row is updated, and the fixture table holds just the one order.
        q.prepare(QStringLiteral("UPDATE 淘宝订单 SET \"%1\" = ?").arg(column));
        q.addBindValue(value);
        QVERIFY(q.exec());
    }

private Q_SLOTS:
    void initTestCase() { registerFontSubstitutions(); }

    void postalDigits_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("zeroFill");
        QTest::addColumn<QString>("boxes");
        QTest::newRow("six digits") << "100020" << false << "1|0|0|0|2|0|";
        // Zero fill pads 123 on the left to 000123. Without it, or with only two digits or with
        // seven, every box is left empty.
        QTest::newRow("three digits, zero fill") << "123" << true << "0|0|0|1|2|3|";
        QTest::newRow("three digits, no zero fill") << "123" << false << "||||||";
        QTest::newRow("two digits are never filled") << "12" << true << "||||||";
        QTest::newRow("seven digits") << "1000201" << true << "||||||";
    }
    void postalDigits()
    {
        QFETCH(QString, code);
        QFETCH(bool, zeroFill);
        QFETCH(QString, boxes);
        test::PrintFixture f;
        f.params.setPostZeroFill(zeroFill);
        f.saveTemplate();
        setOrder(f, "邮政编码", code);
        Bound b(f);
        b.bind();
        QCOMPARE(b.digits(), boxes);
    }

    void postalFieldMissingFromTheTableEmptiesTheBoxes()
    {
        test::PrintFixture f;
        PostGroup post = f.params.sxrPost();
        // A postal field name the table lacks empties all six boxes.
        post.fieldName = QStringLiteral("收件邮编");
        f.params.setSxrPost(post);
        f.saveTemplate();
        Bound b(f);
        b.bind();
        QCOMPARE(b.digits(), QStringLiteral("||||||"));
    }

    void specialFieldNames_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::newRow("empty 收 shows 收") << "收" << "收";
        QTest::newRow("year") << "年" << "2024";
        QTest::newRow("month two digits") << "月" << "03";
        QTest::newRow("day two digits") << "日" << "05";
        QTest::newRow("hour without zero") << "时" << "9";
        QTest::newRow("minute without zero") << "分" << "7";
        // 标签序号 binds as the two-digit label number 01.
        QTest::newRow("label number") << "标签序号" << "01";
        QTest::newRow("number as it is") << "金额小写" << "19.5";
        // A currency column holding 1234.5 prints with a thousands separator and two decimals:
        // 1,234.50.
        QTest::newRow("currency with thousands") << "运费" << "1,234.50";
    }
    void specialFieldNames()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        test::PrintFixture f;
        // Date slots bind only to columns the order table has.
        for (const char* column : {"年", "月", "日", "时", "分", "标签序号"})
            f.folder.exec({QStringLiteral("ALTER TABLE 淘宝订单 ADD COLUMN \"%1\" char(10)").arg(QString::fromUtf8(column))});
        // Every case also sets 运费 to 1234.5, so only the field bound to slot 3 varies between
        // rows.
        f.folder.exec({"ALTER TABLE 淘宝订单 ADD COLUMN 运费 currency", "UPDATE 淘宝订单 SET 运费 = 1234.5"});
        f.params.setSxrField(3, field);
        f.saveTemplate();
        Bound b(f);
        b.bind();
        QCOMPARE(b.slot(3), text);
    }

    void joinListsJoinFieldsAndSpaces()
    {
        test::PrintFixture f;
        // 连续1.dat lists columns to join; 空格 stands for a space, giving "张伟 100020".
        GbkText::writeLines(f.folder.appDir().path("set/连续1.dat"), {"联系人", "空格", "邮政编码"});
        f.params.setSxrField(3, QStringLiteral("连续1"));
        f.params.setSxrField(2, QStringLiteral("连续2")); // no file: empty slot
        f.saveTemplate();
        f.folder.exec({"ALTER TABLE 淘宝订单 ADD COLUMN 连续1 char(10)", "ALTER TABLE 淘宝订单 ADD COLUMN 连续2 char(10)"});
        Bound b(f);
        b.bind();
        QCOMPARE(b.slot(3), QStringLiteral("张伟 100020"));
        QCOMPARE(b.slot(2), QString());

        // Once the list names a column the table lacks, bind throws instead of leaving the slot
        // empty.
        GbkText::writeLines(f.folder.appDir().path("set/连续1.dat"), {"联系人", "no such column"});
        QVERIFY_THROWS_EXCEPTION(Error, b.bind());
    }

    void unreadablePictureFallsBackToThePlaceholder()
    {
        test::PrintFixture f;
        const QString bad = f.folder.appDir().path("not-a-picture.jpg");
        GbkText::writeValue(bad, "text, not a JPEG");
        // The order points at a file that is not a picture. With the icon shown, binding falls
        // back to tbkong.jpg, the 8×8 picture saved below, and slot 3 prints no path text.
        setOrder(f, "照片路径", bad);
        QImage placeholder(8, 8, QImage::Format_RGB32);
        placeholder.fill(Qt::red);
        QVERIFY(placeholder.save(f.folder.appDir().path("tbkong.jpg")));
        f.params.setSxrField(3, QStringLiteral("照片路径"));
        f.params.setIconShown(true);
        f.params.setIconBounds(10, 10, 40, 40);
        f.saveTemplate();
        Bound b(f);
        b.bind();
        QCOMPARE(b.slot(3), QString());
        const QImage icon = b.editor.model().element({ElementKind::Icon, 1}).image;
        QCOMPARE(icon.size(), QSize(8, 8));
    }

    void amountTooLargeForTheBoxesIsRefused()
    {
        test::PrintFixture f;
        setOrder(f, "金额小写", "12345678.9");
        // Five capital boxes cannot hold the eight integer digits of 12345678.9, so bind returns a
        // message.
        f.params.setCapitalCount(5);
        f.saveTemplate();
        Bound b(f);
        QVERIFY(!b.bind().isEmpty());
        setOrder(f, "金额小写", "12345.6");
        // The table is reopened so the dataset reads the updated amount; 12345.6 fits the five
        // boxes and binds with no message.
        b.data.openOrderTable(WorkingFolder::DefaultOrderTable);
        QCOMPARE(b.bind(), QString());
    }
};

QTEST_MAIN(TestRecordBinder)
#include "test_record_binder.moc"
