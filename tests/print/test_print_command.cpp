#include "print_fixture.h"

#include "common/font_substitutions.h"
#include "print/print_command.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtTest>

using namespace zorvex;

namespace {

struct Run {
    int code = -1;
    QString out;
    QString err;
};

Run runPrint(test::PrintFixture& f, const QStringList& args)
{
    Run run;
    QTextStream out(&run.out);
    QTextStream err(&run.err);
    run.code = PrintCommand().run(f.folder.appDir(), args, out, err);
    out.flush();
    err.flush();
    return run;
}

// The PDF's text, one string per page. Some fonts map CJK glyphs to the Kangxi radicals
// (⼩ for 小), which compatibility normalisation folds back.
QStringList pdfPages(const QString& pdf)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!process.waitForFinished(20000) || process.exitCode() != 0)
        return {};
    QStringList pages = QString::fromUtf8(process.readAllStandardOutput())
                            .normalized(QString::NormalizationForm_KC)
                            .split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

} // namespace

class TestPrintCommand : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { registerFontSubstitutions(); }

    void printsTheRecordsIntoAPdf_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QStringList>("contacts"); // the 联系人 of each page, in order
        QTest::newRow("all") << QStringList{"--records", "all"} << QStringList{"张伟", "李娜"};
        QTest::newRow("one record") << QStringList{"--records", "2"} << QStringList{"李娜"};
        QTest::newRow("range past the end") << QStringList{"--records", "2-9"} << QStringList{"李娜"};
        QTest::newRow("copies together") << QStringList{"--records", "1-2", "--copies", "2"}
                                         << QStringList{"张伟", "张伟", "李娜", "李娜"};
    }
    void printsTheRecordsIntoAPdf()
    {
        QFETCH(QStringList, options);
        QFETCH(QStringList, contacts);
        test::PrintFixture f;
        f.params.setLogField(TemplateParams::LogField::Contact, QStringLiteral("联系人"));
        f.saveTemplate();
        f.folder.exec({QStringLiteral("INSERT INTO 淘宝订单 (联系人, 地址, 邮政编码, 金额小写, 收) "
                                      "VALUES ('李娜', '上海市浦东新区世纪大道100号', '200120', 8, '')")});
        QTemporaryDir out;
        const QString pdf = out.filePath(QStringLiteral("forms.pdf"));
        const Run run = runPrint(f, QStringList{"--template", test::PrintFixture::TemplateName, "--pdf", pdf} + options);
        QCOMPARE(run.code, 0);
        QCOMPARE(run.err, QString());
        QVERIFY2(run.out.startsWith(QStringLiteral("printed %1 of %1 forms from 淘宝订单 on %2\n").arg(contacts.size()).arg(pdf)),
                 qPrintable(run.out));
        QVERIFY(run.out.contains(QStringLiteral("today %1, total %1\n").arg(contacts.size())));

        const QStringList pages = pdfPages(pdf);
        QCOMPARE(pages.size(), contacts.size());
        for (int i = 0; i < pages.size(); ++i) {
            QVERIFY2(pages[i].contains(contacts[i]), qPrintable(pages[i]));
            QVERIFY2(pages[i].contains(QStringLiteral("好物小店")), qPrintable(pages[i]));
            QVERIFY(pages[i].contains(QStringLiteral("收")));
        }
        test::PrintSession session(f);
        QCOMPARE(session.logContacts(), contacts);
    }

    void noLogWritesNoRows()
    {
        test::PrintFixture f;
        QTemporaryDir out;
        const Run run = runPrint(f, {"--template", test::PrintFixture::TemplateName, "--records", "1", "--pdf",
                                     out.filePath("a.pdf"), "--no-log"});
        QCOMPARE(run.code, 0);
        QCOMPARE(pdfPages(out.filePath("a.pdf")).size(), 1);
        test::PrintSession session(f);
        QCOMPARE(session.logRows(), 0);
    }

    void refusals_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        const QString t = test::PrintFixture::TemplateName;
        QTest::newRow("no records") << QStringList{"--template", t, "--pdf", "x.pdf"} << 2
                                    << "zorvex print: --template, --records and one of --pdf or --printer are required\n";
        QTest::newRow("record 0") << QStringList{"--template", t, "--records", "0", "--pdf", "x.pdf"} << 2
                                  << "zorvex print: --records takes all, N or N-M with record numbers from 1\n";
        QTest::newRow("copies not a number") << QStringList{"--template", t, "--records", "1", "--copies", "x", "--pdf", "x.pdf"}
                                             << 2 << "zorvex print: --copies takes a number from 1 to 10000\n";
        QTest::newRow("unknown option") << QStringList{"--template", t, "--records", "1", "--colour", "red"} << 2
                                        << "zorvex print: unknown option --colour\n";
        QTest::newRow("no such template") << QStringList{"--template", "无此单", "--records", "1", "--pdf", "x.pdf"} << 1
                                          << "zorvex print: no template named 无此单\n";
        QTest::newRow("no such table") << QStringList{"--template", t, "--table", "无此表", "--records", "1", "--pdf", "x.pdf"}
                                       << 1 << "zorvex print: no order table named 无此表\n";
        QTest::newRow("range past the last record") << QStringList{"--template", t, "--records", "5-6", "--pdf", "x.pdf"} << 1
                                                    << "zorvex print: table 淘宝订单 has 1 records: nothing to print in that range\n";
        QTest::newRow("range backwards") << QStringList{"--template", t, "--records", "3-2", "--pdf", "x.pdf"}
                                         << 1 << "zorvex print: 打印范围设置错误！\n";
    }
    void refusals()
    {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        QFETCH(QString, message);
        test::PrintFixture f;
        QTemporaryDir out;
        for (QString& arg : args) {
            if (arg == u"x.pdf")
                arg = out.filePath(arg);
        }
        const Run run = runPrint(f, args);
        QCOMPARE(run.code, code);
        QVERIFY2(run.err.startsWith(message), qPrintable(run.err));
        QVERIFY(!QFile::exists(out.filePath("x.pdf")));
        test::PrintSession session(f);
        QCOMPARE(session.logRows(), 0);
    }
};

QTEST_MAIN(TestPrintCommand)
#include "test_print_command.moc"
