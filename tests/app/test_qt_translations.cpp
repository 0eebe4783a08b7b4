/*
 * Checks that installQtTranslations makes Qt's own widgets show Chinese text. initTestCase
 * installs the translations once on the running application, and each test then builds a stock
 * widget and checks its text with isChinese.
 */
#include "app/qt_translations.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

using namespace zorvex;

namespace {

// Returns true as soon as one character is in the Han script, so an empty string or an
// untranslated Latin caption gives false and fails the check.
bool isChinese(const QString& text)
{
    for (const QChar c : text) {
        if (c.script() == QChar::Script_Han)
            return true;
    }
    return false;
}

} // namespace

class TestQtTranslations : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(installQtTranslations(*qApp),
                 "qtbase_zh_CN.qm is missing from Qt's translations folder (Debian qt6-translations-l10n)");
    }

    void standardButtonsSpeakChinese_data()
    {
        QTest::addColumn<int>("button");
        QTest::newRow("OK") << int(QDialogButtonBox::Ok);
        QTest::newRow("Cancel") << int(QDialogButtonBox::Cancel);
        QTest::newRow("Open") << int(QDialogButtonBox::Open);
        QTest::newRow("Save") << int(QDialogButtonBox::Save);
    }
    void standardButtonsSpeakChinese()
    {
        QFETCH(int, button);
        const auto standardButton = static_cast<QDialogButtonBox::StandardButton>(button);
        QDialogButtonBox box{standardButton};
        const QString text = box.button(standardButton)->text();
        QVERIFY2(isChinese(text), qPrintable(text));
    }

    void fileDialogSpeaksChinese()
    {
        QFileDialog dialog;
        // Forces the widget-based dialog, whose look-in label is the child widget this test reads.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        const auto lookIn = dialog.findChild<QLabel*>(QStringLiteral("lookInLabel"));
        QVERIFY(lookIn);
        QVERIFY2(isChinese(lookIn->text()), qPrintable(lookIn->text()));
    }
};

QTEST_MAIN(TestQtTranslations)
#include "test_qt_translations.moc"
