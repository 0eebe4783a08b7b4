/*
 * Runs the import command through ImportController over a fixture folder holding two CSV files,
 * with a ScriptedPrompter that returns a queued file name. whileModal queues a callback that
 * inspects the modal ImportWindow opened by run() and then closes it. The checks show that the
 * window lists every table in the chosen file's folder and loads the first one. Each run shows the
 * file prompt once.
 */
#include "import_fixture.h"
#include "support/modal_checks.h"

#include "common/prompter.h"
#include "import/ui/import_controller.h"
#include "import/ui/import_window.h"

#include <QListWidget>
#include <QPushButton>

using namespace zorvex;

class TestImportController : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void asksForAFileAndOffersItsFolder()
    {
        test::ImportFixture fixture;
        fixture.writeCsv(QStringLiteral("a.csv"), QByteArray("x\n1\n"));
        const QString chosen = fixture.writeCsv(QStringLiteral("b.csv"), QByteArray("y\n2\n"));
        ScriptedPrompter prompter;
        prompter.queueFileName(chosen);
        QWidget mainWindow;
        ImportController controller(fixture.data(), prompter, &mainWindow);

        QStringList offered;
        QString loaded;
        // The callback needs the window to be the active modal widget. Clicking back ends the
        // modal loop, which lets controller.run() return.
        test::whileModal(&mainWindow, [&] {
            auto* window = qobject_cast<ImportWindow*>(QApplication::activeModalWidget());
            QVERIFY(window);
            QTRY_VERIFY(window->table());
            for (int i = 0; i < window->tableList()->count(); ++i)
                offered.append(window->tableList()->item(i)->text());
            loaded = window->table()->name;
            window->backButton()->click();
        });
        controller.run();
        QCOMPARE(offered, (QStringList{"a", "b"}));
        QCOMPARE(loaded, QStringLiteral("a")); // the folder's first table, not the file chosen
        QCOMPARE(prompter.shown(), QStringList{"请选择一个淘宝数据文件"});

        // A cancelled file dialog ends the command.
        controller.run();
        QCOMPARE(prompter.shown(), (QStringList{"请选择一个淘宝数据文件", "请选择一个淘宝数据文件"}));
    }
};

QTEST_MAIN(TestImportController)
#include "test_import_controller.moc"
