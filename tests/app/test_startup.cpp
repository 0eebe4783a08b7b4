#include "app/ui/main_window.h"
#include "app/ui/start_tip_dialog.h"
#include "app/ui/status_panels.h"
#include "common/gbk_text_file.h"
#include "common/prompter.h"
#include "storage/data_module.h"
#include "storage/working_folder.h"

#include <QCheckBox>
#include <QFile>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

using namespace zorvex;

// The window's start-up on real working folders, with scripted message boxes.
class TestStartup : public QObject {
    Q_OBJECT
private:
    struct Started {
        std::unique_ptr<DataModule> data;
        ScriptedPrompter prompter;
        std::unique_ptr<MainWindow> window;
        QStringList failed;
    };

    static std::unique_ptr<Started> start(const AppDir& appDir)
    {
        auto s = std::make_unique<Started>();
        s->data = std::make_unique<DataModule>(appDir);
        MainWindow::Options options;
        options.waitingDelayMs = 0;
        options.showStartTip = false;
        s->window = std::make_unique<MainWindow>(*s->data, s->prompter, options);
        s->failed = s->window->runStartupSequence();
        return s;
    }

private Q_SLOTS:
    void opensEveryPageOnASeededFolder()
    {
        QTemporaryDir tmp;
        const AppDir appDir(tmp.path());
        WorkingFolder(appDir).seed();
        auto s = start(appDir);
        QVERIFY2(s->prompter.shown().isEmpty(), qPrintable(s->prompter.shown().join('|')));
        QCOMPARE(s->window->pages()->count(), 5);
        const QStringList captions = {"快递单设置", "订单数据", "卖家数据", "打印查询", "邮编查询"};
        for (int i = 0; i < 5; ++i)
            QCOMPARE(s->window->pages()->tabText(i), captions[i]);
        QCOMPARE(s->window->pages()->currentIndex(), 0);
        QCOMPARE(s->data->currentTableName(), WorkingFolder::DefaultOrderTable);
        QVERIFY(s->window->windowTitle().startsWith(QStringLiteral(" Zorvex1.0---")));
        QVERIFY(s->data->senders().isOpen() && s->data->postal().isOpen() && s->data->printLog().isOpen());
        QCOMPARE(*GbkText::readFirstLine(appDir.path("set/MoRen_dataName")), appDir.path("data/客户数据总库.db"));
    }

    void missingOrderDatabaseIsSaidOnceAndTheRestOpens()
    {
        QTemporaryDir tmp;
        const AppDir appDir(tmp.path());
        WorkingFolder(appDir).seed();
        QVERIFY(QFile::remove(appDir.path("data/客户数据总库.db")));
        auto s = start(appDir);
        QCOMPARE(s->prompter.shown(), QStringList{QStringLiteral("默认数据库文件不存在！")});
        QVERIFY(!s->data->orders().isOpen());
        QVERIFY(s->data->senders().isOpen() && s->data->postal().isOpen() && s->data->printLog().isOpen());
        QVERIFY(!QFile::exists(appDir.path("data/客户数据总库.db")));
    }

    void damagedDatabaseFailsOneStepOnly()
    {
        QTemporaryDir tmp;
        const AppDir appDir(tmp.path());
        WorkingFolder(appDir).seed();
        const QString ownPath = appDir.path("data/用户自身数据.db");
        QFile f(ownPath);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray(2048, '\x7f'));
        f.close();
        auto s = start(appDir);
        QCOMPARE(s->failed, QStringList{QStringLiteral("连接用户自身数据库")});
        QCOMPARE(s->prompter.shown().size(), 1);
        QVERIFY(s->prompter.shown().first().contains(ownPath));
        QVERIFY(s->data->orders().isOpen());
        QVERIFY(s->data->printLog().isOpen());
        QCOMPARE(QFileInfo(ownPath).size(), 2048);
    }

    void tableThatCannotOpenKeepsTheOpenOne()
    {
        QTemporaryDir tmp;
        const AppDir appDir(tmp.path());
        WorkingFolder(appDir).seed();
        auto s = start(appDir);
        s->window->openOrderTable(QStringLiteral("no such table"));
        QCOMPARE(s->prompter.shown(), QStringList{QStringLiteral("不能打开表文件！")});
        QVERIFY(s->data->orders().isOpen());
        QCOMPARE(s->data->currentTableName(), WorkingFolder::DefaultOrderTable);
    }

    void countBoxKeepsStoredCountAfterAdd()
    {
        QTemporaryDir tmp;
        const AppDir appDir(tmp.path());
        WorkingFolder(appDir).seed();
        {
            Databases dbs(appDir);
            dbs.openOrderDatabase();
            QSqlQuery(dbs.orderDatabase()).exec("INSERT INTO 淘宝订单 (联系人) VALUES ('a'), ('b'), ('c')");
        }
        auto s = start(appDir);
        DataPage* orders = s->window->dataPage(DataPage::Kind::Orders);
        QCOMPARE(orders->countText(), QStringLiteral("1/3"));
        QCOMPARE(s->window->statusPanels()->panelText(3), QStringLiteral("1/3"));
        s->data->orders().append();
        s->data->orders().post();
        QCOMPARE(orders->countText(), QStringLiteral("4/3"));
    }

    void statusPanelOneTakesTheRest()
    {
        StatusPanels panels;
        for (int width : {1024, 700}) {
            panels.resize(width, 22);
            panels.show();
            QCoreApplication::processEvents();
            QCOMPARE(panels.panelWidth(1), width - (50 + 80 + 80 + 46 + 78 + 46 + 70));
            QCOMPARE(panels.panelWidth(7), 70);
        }
        QCOMPARE(panels.panelText(5), QDate::currentDate().toString("yyyy-MM-dd"));
    }

    void startTipFile_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("exists");
        QTest::addColumn<bool>("shows");
        QTest::newRow("0 shows") << QByteArray("0\r\n") << true << true;
        QTest::newRow("1 does not") << QByteArray("1\r\n") << true << false;
        QTest::newRow("empty counts as 0") << QByteArray() << true << true;
        QTest::newRow("missing counts as 0") << QByteArray() << false << true;
    }
    void startTipFile()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, exists);
        QFETCH(bool, shows);
        QTemporaryDir tmp;
        const AppDir appDir(tmp.path());
        QDir(tmp.path()).mkpath("ts");
        if (exists) {
            QFile f(appDir.path("ts/start.txt"));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        QCOMPARE(StartTipDialog::shouldShow(appDir), shows);
        QVERIFY(GbkText::readFirstLine(appDir.path("ts/start.txt")).has_value());

        StartTipDialog tip(appDir);
        tip.dontShowBox()->click();
        QCOMPARE(*GbkText::readFirstLine(appDir.path("ts/start.txt")), QStringLiteral("1"));
        tip.dontShowBox()->click();
        QCOMPARE(*GbkText::readFirstLine(appDir.path("ts/start.txt")), QStringLiteral("0"));
    }
};

QTEST_MAIN(TestStartup)
#include "test_startup.moc"
