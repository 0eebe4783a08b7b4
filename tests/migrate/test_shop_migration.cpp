#include "common/gbk_text_file.h"
#include "migrate/migrate_command.h"
#include "shop_folder.h"
#include "storage/data_module.h"
#include "storage/databases.h"
#include "storage/number_counter.h"
#include "support/read_only_folder.h"
#include "template/template_command.h"
#include "template/template_params.h"
#include "template/thermal_templates.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <QTemporaryDir>
#include <QtTest>
#include <QSqlQuery>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace zorvex;

// A whole shop folder moves into a working folder: files byte for byte, names found without
// regard to case, and a failure of any kind leaves the working folder as it was.
class TestShopMigration : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void dryRunWritesNothing();
    void copiesTheShopFolder();
    void badInputLeavesTargetAlone_data();
    void badInputLeavesTargetAlone();
    void readOnlySourceMigrates();
    void initializedFolderIsKeptAsBackup();
    void gbkDatabaseNamesMigrate();
    void migratedFolderFollowsUmask_data();
    void migratedFolderFollowsUmask();
    void killedRunLeavesNoFolderOrAWholeOne_data();
    void killedRunLeavesNoFolderOrAWholeOne();

private:
    void makeShop();
    // The shop's database files named as GBK bytes, as an archive made on Windows unpacks them.
    void nameDatabasesInGbk();
    // The source's file `relative` as GBK bytes.
    QByteArray gbkPath(const QString& relative) const;
    QByteArray read(const QString& path) const;
    // Every file under `root`, relative, sorted.
    QStringList listing(const QString& root) const;

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_source;
    QString m_target;
};

void TestShopMigration::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    // Open to the unprivileged user a read-only folder runs as.
    QFile::setPermissions(m_dir->path(), QFile::permissions(m_dir->path()) | QFile::ReadOther | QFile::ExeOther);
    m_source = m_dir->path() + QStringLiteral("/shop");
    m_target = m_dir->path() + QStringLiteral("/work");
    makeShop();
}

namespace {

const QStringList ShopDatabases{QStringLiteral("Data/客户数据总库.mdb"), QStringLiteral("Data/用户自身数据.MDB"),
                                QStringLiteral("Data/打印记录数据库.MDB")};

// Overwrites page `page` of an Access file of `pageSize`-byte pages (its 16-byte head kept),
// as a disk or a copy that went wrong leaves it.
void overwritePage(const QString& path, int page, int pageSize = 2048)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.seek(qint64(page) * pageSize + 16));
    file.write(QByteArray(pageSize - 16, 'Z'));
}

} // namespace

QByteArray TestShopMigration::gbkPath(const QString& relative) const
{
    return QFile::encodeName(m_source + u'/' + relative.section(u'/', 0, -2) + u'/') + GbkText::encode(relative.section(u'/', -1));
}

void TestShopMigration::nameDatabasesInGbk()
{
    for (const QString& db : ShopDatabases)
        QCOMPARE(::rename(QFile::encodeName(m_source + u'/' + db).constData(), gbkPath(db).constData()), 0);
}

void TestShopMigration::cleanup()
{
    // QDir cannot remove a file whose name is not UTF-8.
    ::unlink(gbkPath(QStringLiteral("danju/顺丰.jpg")).constData());
    for (const QString& db : ShopDatabases)
        ::unlink(gbkPath(db).constData());
    m_dir.reset();
}

QByteArray TestShopMigration::read(const QString& path) const
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

QStringList TestShopMigration::listing(const QString& root) const
{
    QStringList files;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(QDir(root).relativeFilePath(it.next()));
    files.sort();
    return files;
}

void TestShopMigration::makeShop()
{
    test::makeShopDatabases(m_source, QStringLiteral("testV1997.mdb"));
    QDir().rename(m_source + QStringLiteral("/data"), m_source + QStringLiteral("/Data"));
    for (const char* folder : {"Set", "danju", "TJ", "ts"})
        QDir().mkpath(m_source + u'/' + QLatin1String(folder));
    GbkText::writeLines(m_source + QStringLiteral("/Set/newtable.txt"), {QStringLiteral("("), QStringLiteral("地址 char(60)"), QStringLiteral(")")});
    GbkText::writeValue(m_source + QStringLiteral("/Set/tubiaoName"),
                        QString(m_source).replace(u'/', u'\\') + QStringLiteral("\\Set\\图标.jpg"));
    GbkText::writeLines(m_source + QStringLiteral("/Set/xinfeng_TreeView.List"), {QStringLiteral("顺丰"), QStringLiteral("圆通快递")});
    GbkText::writeValue(m_source + QStringLiteral("/Set/Sxr_TreeView.List"), QStringLiteral("寄件人"));
    GbkText::writeValue(m_source + QStringLiteral("/Set/sxr_TreeView.List"), QStringLiteral("单位"));
    TemplateParams params;
    params.saveToFile(m_source + QStringLiteral("/danju/顺丰.cs"));
    GbkText::writeValue(m_source + QStringLiteral("/ts/start.txt"), QStringLiteral("1"));
    GbkText::writeValue(m_source + QStringLiteral("/TJ/heji.txt"), QStringLiteral("12"));
    GbkText::writeValue(m_source + QStringLiteral("/ZDSE.cfg"), QStringLiteral("1"));
    GbkText::writeValue(m_source + QStringLiteral("/sqlon.dat"), QStringLiteral("1"));
    // A picture whose name is GBK bytes, as an archive made on Windows unpacks it.
    const QByteArray gbkName = QFile::encodeName(m_source + QStringLiteral("/danju/")) + GbkText::encode(QStringLiteral("顺丰")) + ".jpg";
    const int fd = ::open(gbkName.constData(), O_CREAT | O_WRONLY, 0644);
    QVERIFY(fd >= 0);
    QCOMPARE(::write(fd, "JPEGDATA", 8), ssize_t(8));
    ::close(fd);
}

void TestShopMigration::dryRunWritesNothing()
{
    MigrateCommand command;
    const test::CommandRun r = test::runCommand(command, AppDir(m_target), {QStringLiteral("--from"), m_source, QStringLiteral("--dry-run")});
    QCOMPARE(r.code, 0);
    QVERIFY(!QFileInfo::exists(m_target));
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList({QStringLiteral("shop")}));
    // Rows as mdb-count gives them, columns with their stored types.
    QVERIFY2(r.out.contains(QStringLiteral("表\tdata/客户数据总库.db\tTable1\t行 2\t列 9\tA char(50), B char(100), C integer, D integer, "
                                           "E integer, F number, G date, H currency, I integer\n")), qPrintable(r.out));
    // The counter table is reported as it will be made, with its one row.
    QVERIFY(r.out.contains(QStringLiteral("表\tdata/用户自身数据.db\t序号\t行 1\t列 1\t编号1 integer\t原库没有，按新工作文件夹建立\n")));
    QVERIFY(r.out.contains(QStringLiteral("复制\tdanju/顺丰.cs\n")));
    QVERIFY(r.out.contains(QStringLiteral("跳过\tsqlon.dat：服务器模式设置，没有应用\n")));
}

void TestShopMigration::copiesTheShopFolder()
{
    // What a run killed halfway left beside the working folder.
    QDir().mkpath(m_dir->path() + QStringLiteral("/work.migrating-Ab12Cd/data"));
    MigrateCommand command;
    const test::CommandRun r = test::runCommand(command, AppDir(m_target), {QStringLiteral("--from"), m_source});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    QVERIFY(r.out.contains(QStringLiteral("\t写入 2\t")));

    const QStringList sourceFiles = listing(m_source);
    for (const QString& file : sourceFiles) {
        if (file.startsWith(QLatin1String("Data/")) || file == QLatin1String("sqlon.dat") || file.contains(QLatin1String("tubiaoName")))
            continue;
        // GBK-byte names are listed with a replacement character here; the copy has the decoded name.
        if (file.startsWith(QLatin1String("danju/")) && file.endsWith(QLatin1String(".jpg")))
            continue;
        QString copied = file.section(u'/', 0, 0).compare(QLatin1String("Set"), Qt::CaseInsensitive) == 0
                                   ? QStringLiteral("set/") + file.section(u'/', 1)
                                   : file;
        copied.replace(QLatin1String("TJ/"), QLatin1String("tj/")).replace(QLatin1String("ZDSE"), QLatin1String("zdse"));
        QCOMPARE(read(m_target + u'/' + copied), read(m_source + u'/' + file));
    }
    QCOMPARE(read(m_target + QStringLiteral("/danju/顺丰.jpg")), QByteArray("JPEGDATA"));
    // Two names differing only in case are both kept and reported.
    QCOMPARE(GbkText::readLines(m_target + QStringLiteral("/set/sxr_TreeView.List")), QStringList({QStringLiteral("单位")}));
    QCOMPARE(GbkText::readLines(m_target + QStringLiteral("/set/Sxr_TreeView.List")), QStringList({QStringLiteral("寄件人")}));
    QVERIFY(r.out.contains(QStringLiteral("只差大小写")));
    // The icon path follows the copy; the server switch is not applied.
    QCOMPARE(GbkText::readLines(m_target + QStringLiteral("/set/tubiaoName")), QStringList({m_target + QStringLiteral("/set/图标.jpg")}));
    QVERIFY(!QFileInfo::exists(m_target + QStringLiteral("/sqlon.dat")));
    QVERIFY(QFileInfo::exists(m_target + u'/' + Databases::PrintLogDbPath));
    // Nothing is left beside the working folder.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList({QStringLiteral("shop"), QStringLiteral("work")}));
    // The program lists the shop's template, and its counter issues the number after the shop's.
    TemplateCommand templates;
    const test::CommandRun list = test::runCommand(templates, AppDir(m_target), {QStringLiteral("list")});
    QCOMPARE(list.code, 0);
    QCOMPARE(list.out, QStringLiteral("顺丰\n圆通快递\n"));
    {
        DataModule data{AppDir(m_target)};
        data.connectOwnData();
        QCOMPARE(data.counter().current(), 0);
        QCOMPARE(data.counter().issueNext(), QStringLiteral("0000001"));
    }
    // A second run is refused: the folder now holds orders.
    const test::CommandRun again = test::runCommand(command, AppDir(m_target), {QStringLiteral("--from"), m_source});
    QCOMPARE(again.code, 1);
    QVERIFY(again.err.contains(QStringLiteral("已有订单")));
}

void TestShopMigration::badInputLeavesTargetAlone_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QStringList>("named");
    const QString orders = QStringLiteral("客户数据总库.mdb");
    QTest::newRow("not an Access file") << "notMdb" << QStringList{orders};
    QTest::newRow("damaged Access file") << "damaged" << QStringList{orders};
    // mdbtools warns and lists what it can of a damaged catalogue (none of the tables here, 19
    // of the 29 of testIndexCodesV1997), and of a damaged table what it can of the rows.
    QTest::newRow("catalogue pages overwritten") << "catalogue" << QStringList{orders, "mdb-tables"};
    QTest::newRow("catalogue pages of a larger file overwritten") << "largerCatalogue" << QStringList{orders};
    QTest::newRow("table pages overwritten") << "table" << QStringList{orders, "表 Table1"};
    QTest::newRow("copy cut short") << "cut" << QStringList{orders, "不完整"};
    QTest::newRow("missing database") << "missing" << QStringList{"打印记录数据库.mdb"};
    QTest::newRow("read-only target") << "readOnly" << QStringList{"work"};
    QTest::newRow("target with templates") << "templates" << QStringList{"work", "已有单据模板"};
    QTest::newRow("target with a changed built-in template") << "changedBuiltIn" << QStringList{"work", "已有单据模板"};
}

void TestShopMigration::badInputLeavesTargetAlone()
{
    QFETCH(QString, fault);
    QFETCH(QStringList, named);
    QDir().mkpath(m_target + QStringLiteral("/danju"));
    GbkText::writeValue(m_target + QStringLiteral("/keep.txt"), QStringLiteral("keep"));
    const QString orders = m_source + QStringLiteral("/Data/客户数据总库.mdb");
    if (fault == QLatin1String("notMdb")) {
        QFile::remove(orders);
        GbkText::writeValue(orders, QStringLiteral("这不是数据库"));
    } else if (fault == QLatin1String("damaged")) {
        QByteArray bytes = read(orders);
        QFile::remove(orders);
        QFile file(orders);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes.left(4096)); // the header page only
    } else if (fault == QLatin1String("catalogue")) {
        overwritePage(orders, 18);
    } else if (fault == QLatin1String("largerCatalogue")) {
        QFile::remove(orders);
        QVERIFY(QFile::copy(test::mdbFixture(QStringLiteral("testIndexCodesV1997.mdb")), orders));
        QFile::setPermissions(orders, QFile::permissions(orders) | QFile::WriteOwner);
        overwritePage(orders, 18);
    } else if (fault == QLatin1String("table")) {
        overwritePage(orders, 30);
    } else if (fault == QLatin1String("cut")) {
        QVERIFY(QFile::resize(orders, 40000));
    } else if (fault == QLatin1String("changedBuiltIn")) {
        QVERIFY(ThermalTemplates::install(AppDir(m_target)).size() == 4);
        TemplateParams changed = *ThermalTemplates::record(ThermalTemplates::Names[0]);
        changed.setFormHeight(1510); // calibrated by the seller
        changed.saveToFile(m_target + QStringLiteral("/danju/") + ThermalTemplates::Names[0] + QStringLiteral(".cs"));
    } else if (fault == QLatin1String("missing")) {
        QVERIFY(QFile::remove(m_source + QStringLiteral("/Data/打印记录数据库.MDB")));
    } else if (fault == QLatin1String("templates")) {
        TemplateParams().saveToFile(m_target + QStringLiteral("/danju/旧.cs"));
    }
    const QStringList before = listing(m_target);
    test::CommandRun r;
    {
        std::unique_ptr<test::ReadOnlyFolder> readOnly;
        if (fault == QLatin1String("readOnly"))
            readOnly = std::make_unique<test::ReadOnlyFolder>(m_target);
        MigrateCommand command;
        r = test::runCommand(command, AppDir(m_target), {QStringLiteral("--from"), m_source});
    }
    QCOMPARE(r.code, 1);
    QCOMPARE(r.err.count(u'\n'), 1);
    for (const QString& name : named)
        QVERIFY2(r.err.contains(name, Qt::CaseInsensitive), qPrintable(r.err));
    QCOMPARE(listing(m_target), before);
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList({QStringLiteral("shop"), QStringLiteral("work")}));
}

void TestShopMigration::readOnlySourceMigrates()
{
    // The process acts as an unprivileged user while the source is read-only: the target's
    // parent must let that user in.
    QFile::setPermissions(m_dir->path(), QFile::permissions(m_dir->path()) | QFile::WriteOther);
    QStringList before;
    for (const QString& file : listing(m_source))
        before.append(file + u' ' + QString::number(qHash(read(m_source + u'/' + file))));
    test::CommandRun r;
    {
        test::ReadOnlyFolder readOnly(m_source);
        MigrateCommand command;
        r = test::runCommand(command, AppDir(m_target), {QStringLiteral("--from"), m_source});
    }
    QVERIFY2(r.code == 0, qPrintable(r.err));
    QCOMPARE(read(m_target + QStringLiteral("/danju/顺丰.cs")), read(m_source + QStringLiteral("/danju/顺丰.cs")));
    QVERIFY(QFileInfo::exists(m_target + u'/' + Databases::OrderDbPath));
    QStringList after;
    for (const QString& file : listing(m_source))
        after.append(file + u' ' + QString::number(qHash(read(m_source + u'/' + file))));
    QCOMPARE(after, before);
}

void TestShopMigration::killedRunLeavesNoFolderOrAWholeOne_data()
{
    // Milliseconds after the half-built folder appears beside the target; the last lets it finish.
    QTest::addColumn<int>("delay");
    for (int delay : {0, 5, 20, 60, 150, 400, 1000, 5000})
        QTest::newRow(qPrintable(QStringLiteral("%1 ms").arg(delay))) << delay;
}

void TestShopMigration::killedRunLeavesNoFolderOrAWholeOne()
{
    QFETCH(int, delay);
    // What a whole run leaves, to compare with.
    const QString reference = m_dir->path() + QStringLiteral("/reference");
    MigrateCommand command;
    QCOMPARE(test::runCommand(command, AppDir(reference), {QStringLiteral("--from"), m_source}).code, 0);
    const QStringList whole = listing(reference);
    QVERIFY(whole.contains(QStringLiteral("danju/顺丰.cs")));

    QProcess child;
    child.start(QStringLiteral(ZORVEX_EXE), {QStringLiteral("migrate"), QStringLiteral("--from"), m_source,
                                             QStringLiteral("--appdir"), m_target});
    QVERIFY(child.waitForStarted());
    const QDir parent(m_dir->path());
    QElapsedTimer waited;
    waited.start();
    while (parent.entryList({QStringLiteral("work.migrating-*")}, QDir::Dirs).isEmpty() && child.state() == QProcess::Running
           && waited.elapsed() < 30000)
        QThread::usleep(200);
    QThread::msleep(delay);
    child.kill();
    QVERIFY(child.waitForFinished(30000));

    // No working folder, or a whole one.
    if (QFileInfo::exists(m_target))
        QCOMPARE(listing(m_target), whole);
    // A later run clears what the killed one left and completes, or finds the folder done.
    const test::CommandRun again = test::runCommand(command, AppDir(m_target), {QStringLiteral("--from"), m_source});
    QVERIFY2(again.code == 0 || again.err.contains(QStringLiteral("已有订单")), qPrintable(again.err));
    QCOMPARE(listing(m_target), whole);
    QCOMPARE(parent.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList({QStringLiteral("reference"), QStringLiteral("shop"), QStringLiteral("work")}));
}

void TestShopMigration::initializedFolderIsKeptAsBackup()
{
    // The folder as `zorvex init` leaves it, then a sender and postal codes typed in.
    QProcess init;
    init.start(QStringLiteral(ZORVEX_EXE), {QStringLiteral("init"), QStringLiteral("--appdir"), m_target});
    QVERIFY(init.waitForFinished(60000));
    QCOMPARE(init.exitCode(), 0);
    {
        DataModule data{AppDir(m_target)};
        data.connectOwnData();
        QSqlQuery query(data.databases().ownData());
        QVERIFY(query.exec(QStringLiteral("INSERT INTO 用户基本资料 (寄件人, 单位) VALUES ('王五', '小店')")));
        QVERIFY(query.exec(QStringLiteral("INSERT INTO 邮政编码 VALUES ('999001', '自家省', '自家县')")));
    }
    const QStringList before = listing(m_target);
    QVERIFY(before.contains(QStringLiteral("danju/热敏标签100×150.cs")));

    MigrateCommand command;
    const test::CommandRun r = test::runCommand(command, AppDir(m_target), {QStringLiteral("--from"), m_source});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    // The old folder is kept whole beside the new one, under the name the report gives.
    const QStringList beside = QDir(m_dir->path()).entryList({QStringLiteral("work.backup-*")}, QDir::Dirs);
    QCOMPARE(beside.size(), 1);
    const QString backup = m_dir->path() + u'/' + beside.first();
    QVERIFY2(r.out.endsWith(QStringLiteral("备份\t原来的工作文件夹已改名保存为 %1\n").arg(backup)), qPrintable(r.out));
    QCOMPARE(listing(backup), before);
    {
        DataModule kept{AppDir(backup)};
        kept.connectOwnData();
        QSqlQuery query(kept.databases().ownData());
        QVERIFY(query.exec(QStringLiteral("SELECT 寄件人 FROM 用户基本资料")) && query.next());
        QCOMPARE(query.value(0).toString(), QStringLiteral("王五"));
        // The row typed in, among the national table a new folder starts with.
        QVERIFY(query.exec(QStringLiteral("SELECT 县市 FROM 邮政编码 WHERE 邮政编码 = '999001'")) && query.next());
        QCOMPARE(query.value(0).toString(), QStringLiteral("自家县"));
    }
    // The new folder holds the shop, and the built-in templates a new folder has.
    QCOMPARE(read(m_target + QStringLiteral("/danju/顺丰.cs")), read(m_source + QStringLiteral("/danju/顺丰.cs")));
    QVERIFY(ThermalTemplates::isAsInstalled(AppDir(m_target), ThermalTemplates::Names[1]));
    QVERIFY(r.out.contains(QStringLiteral("\t写入 2\t")));
}

void TestShopMigration::gbkDatabaseNamesMigrate()
{
    nameDatabasesInGbk();
    MigrateCommand command;
    const test::CommandRun r = test::runCommand(command, AppDir(m_target), {QStringLiteral("--from"), m_source});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    // Reported by their decoded names.
    QVERIFY2(r.out.contains(QStringLiteral("数据库\t%1/Data/客户数据总库.mdb → data/客户数据总库.db (JET3").arg(m_source)), qPrintable(r.out));
    QVERIFY(r.out.contains(QStringLiteral("表\tdata/客户数据总库.db\tTable1\t行 2\t写入 2\t")));
    QVERIFY(QFileInfo::exists(m_target + u'/' + Databases::PrintLogDbPath));
}

void TestShopMigration::migratedFolderFollowsUmask_data()
{
    QTest::addColumn<int>("mask");
    QTest::addColumn<int>("mode");
    QTest::newRow("022") << 022 << 0755;
    QTest::newRow("027") << 027 << 0750;
}

void TestShopMigration::migratedFolderFollowsUmask()
{
    QFETCH(int, mask);
    QFETCH(int, mode);
    const mode_t before = ::umask(mode_t(mask));
    MigrateCommand command;
    const test::CommandRun r = test::runCommand(command, AppDir(m_target), {QStringLiteral("--from"), m_source});
    ::umask(before);
    QVERIFY2(r.code == 0, qPrintable(r.err));
    struct stat made {};
    QCOMPARE(::stat(QFile::encodeName(m_target).constData(), &made), 0);
    QCOMPARE(int(made.st_mode & 07777), mode);
}

QTEST_GUILESS_MAIN(TestShopMigration)
#include "test_shop_migration.moc"
