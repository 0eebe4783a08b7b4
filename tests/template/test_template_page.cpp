/*
 * Builds a TemplatePage over a temporary AppDir that holds one template's parameter file, its
 * picture and a default-template file, then opens the default and checks what the canvas and tree
 * show. The session, prompter and catalogue are built first, because the page takes the session
 * and the catalogue. openDefaultTemplate then selects the named template in the tree and draws it
 * on the canvas.
 */
#include "common/app_dir.h"
#include "common/prompter.h"
#include "template/template_catalogue.h"
#include "template/template_session.h"
#include "template/ui/template_canvas.h"
#include "template/ui/template_page.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

using namespace zorvex;

class TestTemplatePage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void startUpShowsTheDefaultTemplateWithItsPicture()
    {
        QTemporaryDir dir;
        QDir(dir.path()).mkpath("danju");
        QDir(dir.path()).mkpath("set");
        TemplateParams params;
        // The form is 1000 by 500, and the canvas checked below is 378 by 189: the same 0.378
        // ratio on both sides.
        params.setFormLength(1000);
        params.setFormHeight(500);
        params.saveToFile(dir.filePath(QStringLiteral("danju/京城快递.cs")));
        QImage picture(300, 150, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        QVERIFY(picture.save(dir.filePath(QStringLiteral("danju/京城快递.jpg")), "JPG"));
        QFile defaultFile(dir.filePath("set/moren_xinfeng"));
        QVERIFY(defaultFile.open(QIODevice::WriteOnly));
        // The default file holds the name of the template saved above, which the tree later shows
        // as current.
        defaultFile.write(QByteArray::fromHex("bea9b3c7bfecb5dd0d0a"));
        defaultFile.close();

        TemplateSession session{AppDir(dir.path())};
        ScriptedPrompter prompter;
        TemplateCatalogue catalogue(session, prompter);
        TemplatePage page(session, catalogue);
        page.resize(900, 600);
        page.openDefaultTemplate();
        // Runs pending events before the canvas and tree are inspected.
        QCoreApplication::processEvents();

        QCOMPARE(page.canvas()->size(), QSize(378, 189));
        const QImage shown = page.canvas()->grab().toImage();
        // The picture starts inside the one-pixel frame and is cut off at the canvas edge.
        QCOMPARE(QColor(shown.pixel(1, 1)).blue() > 200, true);
        QCOMPARE(QColor(shown.pixel(200, 100)).blue() > 200, true);
        // The 300-pixel-wide picture starts at x 1 and ends well before x 350, so that pixel stays
        // white.
        QCOMPARE(shown.pixel(350, 100), QColor(Qt::white).rgb());
        auto* tree = page.findChild<QTreeWidget*>();
        QVERIFY(tree);
        QCOMPARE(tree->topLevelItemCount(), 9); // the seven couriers and the two thermal labels
        QCOMPARE(tree->currentItem()->text(0), QStringLiteral("京城快递"));
        // Opening the default must not have raised any prompt.
        QVERIFY(prompter.messages().isEmpty());

        // If this environment variable holds a file path, a picture of the whole page is saved
        // there.
        const QString screenshot = qEnvironmentVariable("ZORVEX_SCREENSHOT");
        if (!screenshot.isEmpty())
            page.grab().save(screenshot);
    }
};

QTEST_MAIN(TestTemplatePage)
#include "test_template_page.moc"
