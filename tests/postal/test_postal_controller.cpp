/*
 * Tests PostalController inside a Window built on PrintSession. The controller is given the data
 * module, session, prompter and postal page, plus two actions owned by the Window. `digits()`
 * binds the current order the way the form shows it, then reads the six recipient postal-digit
 * boxes. The tests cover digits filled from the address lookup, the settings dialog and its file,
 * the zero-fill action following the template, the message when the postal field is unknown, and
 * the confirmation before an import replaces rows.
 */
#include "print_fixture.h"
#include "postal_fixture.h"

#include "common/font_substitutions.h"
#include "common/gbk_text_file.h"
#include "form/form_model.h"
#include "postal/postal_import.h"
#include "postal/ui/address_lookup_dialog.h"
#include "postal/ui/postal_controller.h"
#include "print/form_printer.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QWidget>

using namespace zorvex;

// The postal commands as the window has them: the digits filled from the address at the end
// of every binding, the settings window and its file, the zero-fill switch and the postal
// page's import.
class TestPostalController : public QObject {
    Q_OBJECT

    struct Window : test::PrintSession {
        // The controller is built from parts() and actions(), which use postalPage, split and
        // zeroFill. Those members are declared before controller, so they exist by the time it is
        // constructed.
        explicit Window(test::PrintFixture& f) : PrintSession(f), controller(parts(), actions())
        {
            // Loads the shared table into the window's data so that address lookups have rows to
            // find.
            PostalImport(data).run(test::PostalFixture::sharedCsv(), false);
        }
        PostalController::Parts parts() { return {data, session, prompter, nullptr, &postalPage}; }
        PostalController::Actions actions()
        {
            // Checkable, so triggering the action toggles its checked state, which the controller
            // follows.
            zeroFill.setCheckable(true);
            PostalController::Actions a;
            a.fillCitiesFromCodes = &split;
            a.zeroFill = &zeroFill;
            return a;
        }
        QString digits()
        {
            // Binds for the Show purpose, then appends a '|' after each of digits 1 to 6, so six
            // empty boxes read as "||||||".
            FormPrinter(data, session, editor.model()).bindCurrent(FormPrinter::Purpose::Show);
            QString s;
            for (int k = 1; k <= 6; ++k)
                s += editor.model().element({ElementKind::RecipientPostDigit, k}).text + u'|';
            return s;
        }
        QWidget postalPage;
        QAction split;
        QAction zeroFill;
        PostalController controller;
    };

    // Updates every row of 淘宝订单. The fixture seeds a single order, so this sets that order's code
    // and address.
    static void setOrder(test::PrintFixture& f, const QString& code, const QString& address)
    {
        QSqlQuery q(f.folder.databases().orderDatabase());
        q.prepare(QStringLiteral("UPDATE 淘宝订单 SET 邮政编码 = ?, 地址 = ?"));
        q.addBindValue(code);
        q.addBindValue(address);
        QVERIFY(q.exec());
    }

private Q_SLOTS:
    void initTestCase() { registerFontSubstitutions(); }

    void digitsFromTheAddress_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("on");
        QTest::addColumn<bool>("zeroFill");
        QTest::addColumn<QString>("boxes");
        // With no code on the order, the address finds 100020, which fills the boxes as
        // 1|0|0|0|2|0|.
        QTest::newRow("no code: from the address") << "" << "北京市朝阳区建国路88号" << true << false << "1|0|0|0|2|0|";
        QTest::newRow("lookup off") << "" << "北京市朝阳区建国路88号" << false << false << "||||||";
        // The order's own 100080 is used even though the address would be looked up.
        QTest::newRow("the order's own code wins") << "100080" << "上海浦东新区" << true << false << "1|0|0|0|8|0|";
        // Even with zero fill on, this lookup is expected to leave every box empty.
        QTest::newRow("three digits are never padded") << "" << "台北市" << true << true << "||||||";
        // The shared table gives 福建省金门县 the code 890至896, which does not fill six digit boxes.
        QTest::newRow("seven characters") << "" << "福建省金门县" << true << false << "||||||";
        QTest::newRow("address of three bytes") << "" << "abc" << true << false << "||||||";
        QTest::newRow("nothing found") << "" << "O'Brien路1号" << true << false << "||||||";
    }
    void digitsFromTheAddress()
    {
        QFETCH(QString, code);
        QFETCH(QString, address);
        QFETCH(bool, on);
        QFETCH(bool, zeroFill);
        QFETCH(QString, boxes);
        test::PrintFixture f;
        f.params.setPostZeroFill(zeroFill);
        f.saveTemplate();
        setOrder(f, code, address);
        Window w(f);
        // Points the lookup at the order's 地址 field and sets whether it is on, without touching
        // the settings file.
        w.controller.settings() = {QStringLiteral("地址"), on};
        QCOMPARE(w.digits(), boxes);
        // Binding writes nothing to the database.
        QCOMPARE(test::PostalFixture::rows(w.data.databases().orderDatabase(), "SELECT ifnull(邮政编码,'') FROM 淘宝订单"),
                 QStringList({code}));
    }

    void settingsWindowChangesAtOnceAndReturnWrites()
    {
        test::PrintFixture f;
        Window w(f);
        // With no settings file yet, loading gives the default settings.
        w.controller.loadSettings();
        QCOMPARE(w.controller.settings(), AddressLookupSettings());
        AddressLookupDialog dialog(w.controller.settings(), w.data.orders().fieldNames(), w.data.appDir(), w.prompter);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("设置查询邮编字段"));
        QVERIFY(dialog.fieldBox()->findText(QStringLiteral("地址")) >= 0);
        dialog.fieldBox()->setCurrentText(QStringLiteral("地址"));
        // The dialog was given the controller's settings object, and the click shows up there
        // straight away.
        dialog.useBox()->click();
        QCOMPARE(w.controller.settings(), (AddressLookupSettings{QStringLiteral("地址"), true}));
        // Changes hold for the run but reach the file only through 返回.
        QVERIFY(!w.data.appDir().fileExists(AddressLookupSettings::FileName));
        dialog.returnAndSave();
        // The file is written as GBK lines: the field name, then "1" for on.
        QCOMPARE(GbkText::readLines(w.data.appDir().path(AddressLookupSettings::FileName)), QStringList({"地址", "1"}));
        // Settings are cleared before reloading, so the values that return must have come from the
        // file.
        w.controller.settings() = {};
        w.controller.loadSettings();
        QCOMPARE(w.controller.settings(), (AddressLookupSettings{QStringLiteral("地址"), true}));
    }

    void settingsFileOfOneLineTurnsTheLookupOff()
    {
        test::PrintFixture f;
        // A file holding only the field line loads as the defaults, which leaves the lookup off.
        GbkText::writeLines(f.folder.appDir().path(AddressLookupSettings::FileName), {QStringLiteral("地址")});
        QCOMPARE(AddressLookupSettings::load(f.folder.appDir()), AddressLookupSettings());
    }

    void zeroFillFollowsTheMenuAndTheTemplate()
    {
        test::PrintFixture f;
        setOrder(f, "123", "");
        Window w(f);
        // A three-character code with zero fill off leaves every box empty.
        QCOMPARE(w.digits(), QStringLiteral("||||||"));
        w.zeroFill.trigger();
        QVERIFY(w.session.record().postZeroFill());
        // With zero fill on, "123" is padded on the left to 000123.
        QCOMPARE(w.digits(), QStringLiteral("0|0|0|1|2|3|"));
        w.zeroFill.setChecked(false);
        // Reopening the template resets the action from the template's record, which the trigger
        // above set to true.
        w.controller.templateOpened();
        QVERIFY(w.zeroFill.isChecked());
    }

    void splitCommandShowsUnknownFieldMessage()
    {
        test::PrintFixture f;
        PostGroup post = f.params.sxrPost();
        // The order table has no 收件邮编 column, so splitting reports that the recipient postal code
        // is unknown.
        post.fieldName = QStringLiteral("收件邮编");
        f.params.setSxrPost(post);
        f.saveTemplate();
        Window w(f);
        w.split.trigger();
        QCOMPARE(w.prompter.messages(), QStringList({"收信人数据邮政编码未知！"}));
    }

    void importAsksBeforeReplacing()
    {
        test::PrintFixture f;
        Window w(f);
        const QString csv = test::PostalFixture::sharedCsv();
        // The first import is declined. The question counts the 3133 rows that the Window's
        // constructor imported.
        w.prompter.queueConfirm(false);
        w.controller.importFile(csv);
        QCOMPARE(w.prompter.shown(), QStringList({"邮政编码表中已有3133条记录，用这个文件替换它们吗？"}));
        w.prompter.clear();
        w.prompter.queueConfirm(true);
        w.controller.importFile(csv);
        // The report lists the count and the left-out column but no widening, because the
        // constructor's import already widened the column.
        QCOMPARE(w.prompter.messages(), QStringList({"共导入3133条邮政编码\n未导入的列：“地市”"}));
        QCOMPARE(w.data.postal().recordCount(), 3133);
        // The controller adds exactly one action to the postal page, the import.
        QCOMPARE(w.postalPage.actions().size(), 1);
        QCOMPARE(w.postalPage.actions().first()->text(), PostalController::ImportText);
    }
};

QTEST_MAIN(TestPostalController)
#include "test_postal_controller.moc"
