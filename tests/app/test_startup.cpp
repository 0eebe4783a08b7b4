/*
 * Drives MainWindow's start-up sequence over temporary working folders and checks what a user
 * would see. That covers which messages the scripted prompter showed, which steps failed, which
 * tables and pages opened, and which files were left untouched. start builds a DataModule on the
 * folder and a window with the start tip off, runs runStartupSequence, and keeps all three in one
 * Started so later steps can use them. Helpers write the server switch files, fingerprint files by
 * bytes and modification time, and read the order page's table list. Each test makes its own
 * temporary folder.
 */
#include "engine_database.h"

#include "app/ui/main_commands.h"
#include "app/ui/main_window.h"
#include "app/ui/start_tip_dialog.h"
#include "app/ui/status_panels.h"
#include "common/error.h"
#include "common/gbk_text_file.h"
#include "common/prompter.h"
#include "pages/record_commands.h"
#include "pages/ui/pages_controller.h"
#include "storage/data_module.h"
#include "storage/databases.h"
#include "storage/dataset.h"
#include "storage/working_folder.h"
#include "support/read_only_folder.h"
#include "support/test_support.h"
#include "app/cli/tables_command.h"
#include "pages/ui/data_page.h"
#include "search/page_search.h"
#include "search/search_command.h"
#include "search/ui/search_bar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QFile>
#include <QListWidget>
#include <QUrl>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

using namespace zorvex;

// The window's start-up on real working folders, with scripted message boxes.
class TestStartup : public QObject {
    Q_OBJECT
private:
    // window is declared after data and prompter, so it is destroyed before the two objects it was
    // constructed with.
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
        options.showStartTip = false;
        s->window = std::make_unique<MainWindow>(*s->data, s->prompter, options);
        // failed collects the names of the start-up steps that failed; the tests below show that
        // the sequence carries on past a failed step.
        s->failed = s->window->runStartupSequence();
        return s;
    }

    // sql.dat's line for the test server's private schema, as keywords or as a URI.
    static QString serverLine(const QString& schema, bool uri, const QString& password, int port)
    {
        const QString host = qEnvironmentVariable("PGHOST", QStringLiteral("127.0.0.1")),
                      user = qEnvironmentVariable("PGUSER", QStringLiteral("zorvex")),
                      db = qEnvironmentVariable("PGDATABASE", QStringLiteral("zorvex_test"));
        // The keyword form puts search_path inside a quoted options value. The URI form puts user,
        // password, host, port and database into the URL and appends the options as
        // already-encoded text, %20 for the space and %3D for the equals sign. A schema s
        // therefore ends the URI with ?options=-c%20search_path%3Ds.
        if (!uri)
            return QStringLiteral("host=%1 port=%2 user=%3 password=%4 dbname=%5 options='-c search_path=%6'")
                .arg(host).arg(port).arg(user, password, db, schema);
        QUrl url;
        url.setScheme(QStringLiteral("postgresql"));
        url.setHost(host);
        url.setPort(port);
        url.setUserName(user);
        url.setPassword(password);
        url.setPath(u'/' + db);
        return url.toString() + QStringLiteral("?options=-c%20search_path%3D") + schema;
    }
    static int serverPort() { return qEnvironmentVariableIntValue("PGPORT"); }
    static QString serverPassword() { return qEnvironmentVariable("PGPASSWORD"); }

    // A seeded seat whose sqlon.dat and sql.dat hold these lines.
    static void switchFiles(const AppDir& appDir, const std::optional<QByteArray>& sqlon, const QString& sql)
    {
        // The folder is seeded first so the local databases exist whatever the switch files say.
        // An empty optional leaves sqlon.dat unwritten, which the no-sqlon.dat row relies on.
        WorkingFolder(appDir).seed();
        if (sqlon) {
            QFile f(appDir.path("sqlon.dat"));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(*sqlon);
        }
        GbkText::writeValue(appDir.path("sql.dat"), sql);
    }
    // Bytes plus modification time, compared with the defaulted ==, so a file rewritten with the
    // same content still counts as changed.
    struct FileStamp {
        QByteArray bytes;
        QDateTime modified;
        bool operator==(const FileStamp&) const = default;
    };
    static FileStamp stamp(const QString& path)
    {
        QFile f(path);
        // A missing or unreadable file gives an empty stamp, which equals the stamp of any other
        // missing file.
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return {f.readAll(), QFileInfo(path).lastModified()};
    }
    static QStringList listed(MainWindow& window)
    {
        QStringList names;
        // Reads the order page's list widget, so the test sees the names the window shows rather
        // than what DataModule reports.
        QListWidget* list = window.dataPage(DataPage::Kind::Orders)->tableList();
        for (int i = 0; i < list->count(); ++i)
            names.append(list->item(i)->text());
        return names;
    }

private Q_SLOTS:
    void existingEmptyFolderIsSeededWithoutAWord()
    {
        QTemporaryDir tmp;
        const AppDir appDir(tmp.path());
        // Both an empty folder and one that does not exist count as missing-or-empty, and seed
        // must fill the folder so it no longer does.
        QVERIFY(WorkingFolder(appDir).isMissingOrEmpty());
        QVERIFY(WorkingFolder(AppDir(tmp.filePath("missing"))).isMissingOrEmpty());
        WorkingFolder(appDir).seed();
        QVERIFY(!WorkingFolder(appDir).isMissingOrEmpty());
        auto s = start(appDir);
        QVERIFY2(s->prompter.shown().isEmpty(), qPrintable(s->prompter.shown().join('|')));
        QVERIFY(s->failed.isEmpty());
        QCOMPARE(s->data->currentTableName(), WorkingFolder::DefaultOrderTable);
    }

    void readOnlyFolderOpensEveryPageAndNamesTheFileOnWrite()
    {
        QTemporaryDir tmp;
        const AppDir appDir(tmp.filePath("home"));
        WorkingFolder(appDir).seed();
        {
            auto s = start(appDir);
            for (Dataset* d : {&s->data->orders(), &s->data->senders(), &s->data->printLog(), &s->data->postal()}) {
                d->append();
                d->setValue(0, QStringLiteral("0571"));
                d->post();
            }
        }
        // The remembered-table file is removed, so the read-only start must fall back to the
        // default table; the later existence check shows start-up did not write it back.
        QFile::remove(appDir.path("set/MoRen_dataName"));

        // The rest of the test runs inside this object's scope, with the folder under
        // ReadOnlyFolder.
        const test::ReadOnlyFolder readOnly(appDir.root());
        auto s = start(appDir);
        QVERIFY2(s->prompter.shown().isEmpty(), qPrintable(s->prompter.shown().join('|')));
        QVERIFY(s->failed.isEmpty());
        for (auto kind : {DataPage::Kind::Orders, DataPage::Kind::Senders, DataPage::Kind::PrintLog, DataPage::Kind::Postal})
            QCOMPARE(s->window->dataPage(kind)->countText(), QStringLiteral("1/1"));
        QCOMPARE(s->data->orders().rowValues(0).value(0).toString(), QStringLiteral("0571"));
        QVERIFY(!QFile::exists(appDir.path("set/MoRen_dataName")));
        // Start-up found the folder unwritable, so the pages are read-only and the ReadOnly action
        // is checked.
        QVERIFY(s->window->pagesController()->isReadOnly());
        QVERIFY(s->window->action(MainCommand::ReadOnly)->isChecked());

        // Switched to editing, the first write names the file it could not write.
        s->window->pagesController()->setReadOnly(false);
        Dataset& printLog = s->data->printLog();
        printLog.edit();
        printLog.setValue(0, QStringLiteral("2026-01-01"));
        // The post must throw, and reaching QFAIL means the write went through. The message must
        // name the print-log database file with native separators, and the table.
        try {
            printLog.post();
            QFAIL("a read-only file took a write");
        } catch (const Error& e) {
            QVERIFY2(e.message().startsWith(QStringLiteral("不能写入数据库文件 ")), qPrintable(e.message()));
            QVERIFY2(e.message().contains(QDir::toNativeSeparators(appDir.path(Databases::PrintLogDbPath))), qPrintable(e.message()));
            QVERIFY2(e.message().contains(QStringLiteral("中的表 打印记录。")), qPrintable(e.message()));
        }
        printLog.cancel();
    }

    void readOnlyFolderSearchesAndNamesTheCounterFile()
    {
        QTemporaryDir tmp;
        const AppDir appDir(tmp.filePath("home"));
        WorkingFolder(appDir).seed();
        {
            auto s = start(appDir);
            Dataset& orders = s->data->orders();
            // Three orders, two of them in the same province, so searching for that province must
            // find exactly two rows.
            for (const char* province : {"江苏", "浙江", "江苏"}) {
                orders.append();
                orders.setValue(QStringLiteral("省市"), QString::fromUtf8(province));
                orders.post();
            }
        }
        QFile::remove(appDir.path("set/MoRen_dataName"));

        const test::ReadOnlyFolder readOnly(appDir.root());
        auto s = start(appDir);
        QVERIFY2(s->prompter.shown().isEmpty(), qPrintable(s->prompter.shown().join('|')));
        // The window's search bar finds the rows; the field it cannot remember is no failure.
        s->window->pages()->setCurrentIndex(1);
        SearchBar& bar = *s->window->searchBar(DataPage::Kind::Orders);
        bar.fieldBox()->setEditText(QStringLiteral("省市"));
        bar.textBox()->setText(QStringLiteral("江苏"));
        QTest::keyClick(bar.textBox(), Qt::Key_Return);
        // No message at all: the search works on the read-only folder, and the field it could not
        // save stays silent, as the missing field file confirms.
        QCOMPARE(s->prompter.messages(), QStringList());
        QCOMPARE(s->data->orders().recordCount(), 2);
        QVERIFY(!appDir.fileExists(PageSearch::fieldFile(PageKind::Orders)));

        // So does the command line, and `zorvex tables` lists every count.
        SearchCommand search;
        const test::CommandRun found = test::runCommand(search, appDir, {"--page", "orders", "--field", "省市", "--text", "江苏"});
        QCOMPARE(found.err, QString());
        QCOMPARE(found.code, 0);
        QCOMPARE(found.out.split(u'\n').size(), 4); // the header, two rows and the end
        TablesCommand tables;
        const test::CommandRun listed = test::runCommand(tables, appDir, {});
        QCOMPARE(listed.err, QString());
        QCOMPARE(listed.code, 0);
        QVERIFY2(listed.out.contains(QStringLiteral("orders\t%1\t3\n").arg(WorkingFolder::DefaultOrderTable)), qPrintable(listed.out));
        QVERIFY(listed.out.contains(QStringLiteral("own\t序号\t1\n")));

        // 添加 cannot take a number from a file it may not write, and says which file.
        s->window->pagesController()->setReadOnly(false);
        // Adding needs a new number from the counter in the own-data file. The write fails, so
        // exactly one message names that file and the dataset stays in Browse with no half-made
        // row.
        s->window->dataPage(DataPage::Kind::Orders)->button(QStringLiteral("添加"))->click();
        QCOMPARE(s->prompter.messages().size(), 1);
        const QString message = s->prompter.messages().first();
        QVERIFY2(message.startsWith(QStringLiteral("不能写入数据库文件 ")
                                    + QDir::toNativeSeparators(appDir.path(Databases::OwnDataDbPath))),
                 qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral("中的表 序号，没有发出商函编号。")), qPrintable(message));
        QCOMPARE(s->data->orders().state(), Dataset::State::Browse);
    }

    void serverModeListsAndOpensTheServerTables_data()
    {
        QTest::addColumn<bool>("uri");
        QTest::newRow("keyword line") << false;
        QTest::newRow("URI") << true;
    }
    void serverModeListsAndOpensTheServerTables()
    {
        QFETCH(bool, uri);
        ZORVEX_SKIP_WITHOUT_SERVER();
        test::EngineDatabase server(test::Engine::Postgres);
        // The schema holds two tables and a view, and all three must be listed as order tables in
        // the order shown.
        server.exec({"CREATE TABLE 网店订单 (联系人 varchar(20), \"ID\" integer)",
                     "INSERT INTO 网店订单 VALUES ('二', 2), ('一', 1)", "CREATE TABLE \"Orders\" (x integer)",
                     "CREATE VIEW 视图 AS SELECT 联系人 FROM 网店订单"});
        QTemporaryDir tmp;
        const AppDir appDir(tmp.path());
        switchFiles(appDir, QByteArray("1\r\n"), serverLine(server.schema(), uri, serverPassword(), serverPort()));
        // Stamps are taken before start-up and compared after the window is reset, so server mode
        // must never rewrite either switch file.
        const FileStamp sqlon = stamp(appDir.path("sqlon.dat")), sql = stamp(appDir.path("sql.dat"));

        auto s = start(appDir);
        QVERIFY2(s->prompter.shown().isEmpty(), qPrintable(s->prompter.shown().join('|')));
        QCOMPARE(s->window->windowTitle(), QStringLiteral(" Zorvex1.0---SQL Server"));
        QVERIFY(s->data->isServerMode());
        const QStringList tables = {"网店订单", "Orders", "视图"};
        QCOMPARE(s->data->orderTables(), tables);
        QCOMPARE(listed(*s->window), tables);
        QCOMPARE(s->data->currentTableName(), QStringLiteral("网店订单"));
        QCOMPARE(s->data->orders().statement().lineTexts(), QStringList({"select  *  from 网店订单", "order by id"}));
        // The first record is the row with ID 1, 一, even though it was inserted second, and the
        // count reads 1/2.
        QCOMPARE(s->data->orders().value("联系人").toString(), QStringLiteral("一"));
        QCOMPARE(s->window->dataPage(DataPage::Kind::Orders)->countText(), QStringLiteral("1/2"));
        // Senders and the print log stay in the local files.
        QCOMPARE(s->data->senders().database().driverName(), QStringLiteral("QSQLITE"));
        QCOMPARE(s->data->printLog().database().driverName(), QStringLiteral("QSQLITE"));
        // Resetting destroys the window and module first, so any write made at shutdown happens
        // before the stamps are compared.
        s.reset();
        QCOMPARE(stamp(appDir.path("sqlon.dat")), sqlon);
        QCOMPARE(stamp(appDir.path("sql.dat")), sql);
    }

    void unreachableServerIsOneMessageAndTheLocalTableStays_data()
    {
        QTest::addColumn<bool>("wrongPassword");
        QTest::newRow("nothing listening on the port") << false;
        QTest::newRow("wrong password") << true;
    }
    void unreachableServerIsOneMessageAndTheLocalTableStays()
    {
        QFETCH(bool, wrongPassword);
        if (wrongPassword)
            ZORVEX_SKIP_WITHOUT_SERVER();
        const QString password = QStringLiteral("Geheim-7731");
        QTemporaryDir tmp;
        const AppDir appDir(tmp.path());
        // Port 1 on loopback: nobody listens there, the refusal is immediate.
        switchFiles(appDir, QByteArray("1"), serverLine(QStringLiteral("public"), false, password, wrongPassword ? serverPort() : 1));
        const FileStamp sql = stamp(appDir.path("sql.dat"));
        {
            // The local counter is set to 41 beforehand, so the final check shows that the last
            // start-up step still read the local own-data file after the server step failed.
            Databases dbs(appDir);
            dbs.openOwnData();
            QVERIFY(QSqlQuery(dbs.ownData()).exec("UPDATE 序号 SET 编号1 = 41"));
        }

        auto s = start(appDir);
        // Only the server step failed, and its one message hides the password as password=***.
        QCOMPARE(s->failed, QStringList{QStringLiteral("连接 SQL Server")});
        QCOMPARE(s->prompter.shown().size(), 1);
        QVERIFY(!s->prompter.shown().first().contains(password));
        QVERIFY(s->prompter.shown().first().contains(QStringLiteral("不能连接 SQL Server")));
        QVERIFY(s->prompter.shown().first().contains(QStringLiteral("password=***")));
        QVERIFY(!s->data->isServerMode());
        // With server mode off, the title names the local order database file, and the default
        // local table is open and the only one listed.
        QCOMPARE(s->window->windowTitle(), MainWindow::CaptionHead + appDir.path("data/客户数据总库.db"));
        QCOMPARE(s->data->currentTableName(), WorkingFolder::DefaultOrderTable);
        QVERIFY(s->data->orders().isOpen());
        QCOMPARE(listed(*s->window), QStringList{WorkingFolder::DefaultOrderTable});
        // The steps after it ran.
        QVERIFY(s->data->printLog().isOpen());
        QCOMPARE(s->data->lastIssuedNumber(), 41); // the last step read the local counter
        s.reset();
        QCOMPARE(stamp(appDir.path("sql.dat")), sql);
    }

    void serverModeNeedsBothFilesAndExactlyOne_data()
    {
        QTest::addColumn<std::optional<QByteArray>>("sqlon");
        QTest::addColumn<bool>("withSql");
        // Other tests turn server mode on with 1, with or without CRLF. Here 0, 1 followed by a
        // space, 11, an empty file, or either file missing must all leave it off without any
        // message.
        QTest::newRow("0") << std::optional<QByteArray>("0\r\n") << true;
        QTest::newRow("1 and a space") << std::optional<QByteArray>("1 \r\n") << true;
        QTest::newRow("11") << std::optional<QByteArray>("11") << true;
        QTest::newRow("empty") << std::optional<QByteArray>("") << true;
        QTest::newRow("no sqlon.dat") << std::optional<QByteArray>() << true;
        QTest::newRow("no sql.dat") << std::optional<QByteArray>("1\r\n") << false;
    }
    void serverModeNeedsBothFilesAndExactlyOne()
    {
        QFETCH(std::optional<QByteArray>, sqlon);
        QFETCH(bool, withSql);
        QTemporaryDir tmp;
        const AppDir appDir(tmp.path());
        // Were server mode switched on, this unreachable server would show a message.
        switchFiles(appDir, sqlon, serverLine(QStringLiteral("public"), false, QStringLiteral("x"), 1));
        if (!withSql)
            QVERIFY(QFile::remove(appDir.path("sql.dat")));
        auto s = start(appDir);
        QVERIFY2(s->prompter.shown().isEmpty(), qPrintable(s->prompter.shown().join('|')));
        QVERIFY(!s->data->isServerMode());
        QCOMPARE(s->window->windowTitle(), MainWindow::CaptionHead + appDir.path("data/客户数据总库.db"));
        QCOMPARE(s->data->currentTableName(), WorkingFolder::DefaultOrderTable);
        // Start-up neither creates a missing switch file nor deletes one that is present.
        QCOMPARE(QFile::exists(appDir.path("sqlon.dat")), sqlon.has_value());
        QCOMPARE(QFile::exists(appDir.path("sql.dat")), withSql);
    }

    void twoSeatsIssueDifferentNumbers()
    {
        ZORVEX_SKIP_WITHOUT_SERVER();
        test::EngineDatabase server(test::Engine::Postgres);
        server.exec({test::EngineDatabase::createTableSql(test::Engine::Postgres, WorkingFolder::DefaultOrderTable,
                                                          WorkingFolder::defaultNewTableLines())});
        QTemporaryDir first, second;
        const AppDir seat1(first.path()), seat2(second.path());
        const QString line = serverLine(server.schema(), false, serverPassword(), serverPort());
        switchFiles(seat1, QByteArray("1"), line);
        switchFiles(seat2, QByteArray("1"), line);
        // Each seat's own counter stands at 41: the server's counter starts there, once.
        for (const AppDir& seat : {seat1, seat2}) {
            Databases dbs(seat);
            dbs.openOwnData();
            QVERIFY(QSqlQuery(dbs.ownData()).exec("UPDATE 序号 SET 编号1 = 41"));
        }
        auto s1 = start(seat1);
        auto s2 = start(seat2);
        QVERIFY(s1->prompter.shown().isEmpty() && s2->prompter.shown().isEmpty());
        QStringList issued;
        // The seats alternate and each add takes the next number from the server's counter. The
        // four adds therefore give 0000042 through 0000045 in order, zero-padded to seven digits,
        // with no number issued twice.
        for (int round = 0; round < 2; ++round) {
            for (Started* s : {s1.get(), s2.get()}) {
                RecordCommands(*s->data, s->prompter).add(PageKind::Orders);
                issued.append(s->data->orders().value("商函编号").toString());
                s->data->orders().post();
            }
        }
        QCOMPARE(issued, QStringList({"0000042", "0000043", "0000044", "0000045"}));
        // Both seats' rows are on the server; the local counters were left alone.
        QSqlQuery stored(server.db());
        QVERIFY(stored.exec("SELECT 商函编号 FROM 淘宝订单 ORDER BY 商函编号"));
        QStringList onServer;
        while (stored.next())
            onServer.append(stored.value(0).toString());
        QCOMPARE(onServer, issued);
        // lastIssuedNumber and the local counter both still read 41, so in server mode the local
        // counter is not advanced.
        QCOMPARE(s1->data->lastIssuedNumber(), 41);
        QCOMPARE(NumberCounter(s1->data->databases().ownData()).current(), 41);
    }

    void opensEveryPageOnASeededFolder()
    {
        QTemporaryDir tmp;
        const AppDir appDir(tmp.path());
        WorkingFolder(appDir).seed();
        auto s = start(appDir);
        QVERIFY2(s->prompter.shown().isEmpty(), qPrintable(s->prompter.shown().join('|')));
        // Five tabs in a fixed order with the first one selected, and the folder remembers the
        // local order database in set/MoRen_dataName.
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
        // Only the order database is removed. Its message appears once, the other three datasets
        // still open, and start-up does not create the file again.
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
        // 2048 bytes of 0x7f do not form a database file, so only the own-data step fails. The
        // final size check shows the file was neither overwritten nor repaired.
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
        // Opening a table that does not exist shows one message and keeps the previous table open
        // and current.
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
            // Three rows are inserted directly before the window starts, so the count box opens at
            // 1/3.
            QSqlQuery(dbs.orderDatabase()).exec("INSERT INTO 淘宝订单 (联系人) VALUES ('a'), ('b'), ('c')");
        }
        auto s = start(appDir);
        DataPage* orders = s->window->dataPage(DataPage::Kind::Orders);
        QCOMPARE(orders->countText(), QStringLiteral("1/3"));
        QCOMPARE(s->window->statusPanels()->panelText(3), QStringLiteral("1/3"));
        s->data->orders().append();
        s->data->orders().post();
        // After a fourth row is appended and posted, the box reads 4/3: the position moves but the
        // total stays the count read at open.
        QCOMPARE(orders->countText(), QStringLiteral("4/3"));
    }

    void statusPanelOneTakesTheRest()
    {
        StatusPanels panels;
        for (int width : {1024, 700}) {
            panels.resize(width, 22);
            panels.show();
            QCoreApplication::processEvents();
            // Panel 1 takes whatever width the fixed panels leave. At 1024 pixels it is 1024 minus
            // 50, 80, panel 3's width, 46, 78, 46 and 70, and the same formula must hold after
            // shrinking to 700.
            QCOMPARE(panels.panelWidth(1), width - (50 + 80 + panels.panelWidth(3) + 46 + 78 + 46 + 70));
            QCOMPARE(panels.panelWidth(7), 70);
        }
        QCOMPARE(panels.panelText(5), QDate::currentDate().toString("yyyy-MM-dd"));
    }

    void countsFitTheirBoxes_data()
    {
        QTest::addColumn<QString>("text");
        // The first text is the widest count the order table should need, and the second is a
        // server table beyond that ceiling, which must still fit.
        QTest::newRow("largest order table") << "1599997/1600000";
        QTest::newRow("server table past the ceiling") << "12345678/12345678";
    }
    void countsFitTheirBoxes()
    {
        QFETCH(QString, text);
        StatusPanels panels;
        panels.resize(1366, 22);
        panels.show();
        const int before = panels.panelWidth(3);
        panels.setCount(QStringLiteral("1/3"));
        QCOMPARE(panels.panelWidth(3), before); // no jumping as the cursor moves
        panels.setCount(text);
        QCoreApplication::processEvents();
        // The fourth QLabel child is taken as panel 3, and its contents rect must be at least as
        // wide as the text's advance.
        auto* panel = panels.findChildren<QLabel*>().at(3);
        QVERIFY(panel->contentsRect().width() >= panel->fontMetrics().horizontalAdvance(text));

        QTemporaryDir tmp;
        const AppDir appDir(tmp.path());
        WorkingFolder(appDir).seed();
        auto s = start(appDir);
        DataPage* orders = s->window->dataPage(DataPage::Kind::Orders);
        auto* box = orders->findChild<QLineEdit*>(QStringLiteral("countBox"));
        QVERIFY(box);
        QCOMPARE(box->text(), orders->countText());
        // The frame on both sides is subtracted so only the text area is compared. The box starts
        // wide enough for the largest order table, and countBoxWidth gives room for the longer
        // server count.
        const int frame = box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, box);
        QVERIFY(box->width() - 2 * frame >= box->fontMetrics().horizontalAdvance("1599997/1600000"));
        QVERIFY(orders->countBoxWidth(text) - 2 * frame >= box->fontMetrics().horizontalAdvance(text));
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
        // After shouldShow, readFirstLine has a value in every row, the missing-file row included.
        QCOMPARE(StartTipDialog::shouldShow(appDir), shows);
        QVERIFY(GbkText::readFirstLine(appDir.path("ts/start.txt")).has_value());

        StartTipDialog tip(appDir);
        // Each click on the don't-show box rewrites the file: the first click writes 1 and the
        // second writes 0 again, whatever the row started with.
        tip.dontShowBox()->click();
        QCOMPARE(*GbkText::readFirstLine(appDir.path("ts/start.txt")), QStringLiteral("1"));
        tip.dontShowBox()->click();
        QCOMPARE(*GbkText::readFirstLine(appDir.path("ts/start.txt")), QStringLiteral("0"));
    }
};

QTEST_MAIN(TestStartup)
#include "test_startup.moc"
