/*
 * Tests the barcode element dialog on its own and through the designer. The dialog is built with a
 * purpose (add or edit), a starting element, the order fields and the label size in millimetres.
 * The tests drive it by keys, then read back element() and result() and the problem label that
 * keeps it open when the code cannot print. Through PageFixture, an overlay dialog runner replaces
 * the modal run, so the designer's add, edit and delete can be scripted and their undo steps and
 * saved codes file checked.
 */
#include "barcode/barcode_sidecar.h"
#include "designer/ui/barcode_element_dialog.h"
#include "page_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QUndoStack>
#include <QtTest>

using namespace zorvex;

namespace {

// A 100 × 150 mm label; the off-the-form row puts the code at x 90 mm on it.
const QSizeF LabelMm(100, 150);
const QStringList Fields = {QStringLiteral("联系人"), QStringLiteral("物流单号")};

BarcodeElement tracking()
{
    // A Code 128 printing the field 物流单号 at (10, 20) mm, with no fixed text.
    return BarcodeElement::code128Of(QStringLiteral("物流单号"), 10, 20);
}

// The dialog on screen with the keyboard in `field`, as a seller would have it.
void showWithFocus(BarcodeElementDialog& dialog, QWidget* field)
{
    dialog.show();
    dialog.activateWindow();
    // The window must be exposed before focus is set, so that key clicks reach the field.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    field->setFocus();
}

} // namespace

class TestBarcodeElementDialog : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void enterTakesTheCodeAndEscLeavesIt_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("result");
        // The key travels as an int and is cast back to Qt::Key in the test.
        QTest::newRow("Enter") << int(Qt::Key_Return) << int(QDialog::Accepted);
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(QDialog::Accepted);
        QTest::newRow("Esc") << int(Qt::Key_Escape) << int(QDialog::Rejected);
    }

    void enterTakesTheCodeAndEscLeavesIt()
    {
        QFETCH(int, key);
        QFETCH(int, result);
        BarcodeElementDialog dialog(BarcodeElementDialog::Purpose::Add, tracking(), Fields, LabelMm);
        showWithFocus(dialog, dialog.heightBox());
        dialog.heightBox()->selectAll();
        QTest::keyClicks(dialog.heightBox(), QStringLiteral("20"));
        QTest::keyClick(dialog.heightBox(), Qt::Key(key));
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), result);
        // Every row gives the typed height of 20 mm, Esc included, so rejecting does not roll the
        // fields back.
        QCOMPARE(dialog.element().heightMm, 20.0);
    }

    void aCodeThatCannotPrintKeepsTheDialogOpenAndSaysWhy_data()
    {
        QTest::addColumn<bool>("fixedText");
        QTest::addColumn<double>("xMm");
        QTest::addColumn<QString>("problem");
        // Each row checks only the start of the message: fixed text chosen with nothing typed, or
        // the code moved to x 90 mm.
        QTest::newRow("empty fixed text") << true << 10.0 << QStringLiteral("请填写条码要印的固定文字。");
        QTest::newRow("off the form") << false << 90.0 << QStringLiteral("条码（");
    }

    void aCodeThatCannotPrintKeepsTheDialogOpenAndSaysWhy()
    {
        QFETCH(bool, fixedText);
        QFETCH(double, xMm);
        QFETCH(QString, problem);
        BarcodeElementDialog dialog(BarcodeElementDialog::Purpose::Add, tracking(), Fields, LabelMm);
        showWithFocus(dialog, dialog.xBox());
        // This switches the code to fixed text, which tracking() leaves empty.
        if (fixedText)
            dialog.textChoice()->setChecked(true);
        dialog.xBox()->setValue(xMm);
        QTest::keyClick(dialog.xBox(), Qt::Key_Return);
        QVERIFY(dialog.isVisible());
        QVERIFY(dialog.problemLabel()->isVisible());
        QVERIFY2(dialog.problemLabel()->text().startsWith(problem), qPrintable(dialog.problemLabel()->text()));
        dialog.yBox()->setValue(30); // the reason was for the values before
        QVERIFY(!dialog.problemLabel()->isVisible());
        QTest::keyClick(dialog.xBox(), Qt::Key_Escape);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }

    // What the dialog does not show (keys a script wrote, a field the order table lacks) stays.
    void editingKeepsWhatTheDialogDoesNotShow()
    {
        // A QR code for a field that Fields lacks, with an extra key, opened for editing.
        BarcodeElement start = BarcodeElement::qrOf(QStringLiteral("旧字段"), 10, 20, 30);
        start.otherKeys.insert(QStringLiteral("from"), QStringLiteral("script"));
        BarcodeElementDialog dialog(BarcodeElementDialog::Purpose::Edit, start, Fields, LabelMm);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("条码属性"));
        // Before any change, element() equals the start, missing field and extra key included.
        QCOMPARE(dialog.element(), start);
        // For this QR element, the module width box is disabled.
        QVERIFY(!dialog.moduleBox()->isEnabled());
        showWithFocus(dialog, dialog.rotationBox());
        // One step down in the rotation box gives 90, the only value expected to change.
        QTest::keyClick(dialog.rotationBox(), Qt::Key_Down);
        QTest::keyClick(dialog.rotationBox(), Qt::Key_Return);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        BarcodeElement expected = start;
        expected.rotation = 90;
        QCOMPARE(dialog.element(), expected);
    }

    // Through the designer: the panel's button adds, a double click edits, Delete removes, each
    // one undo step, and the save writes the codes file.
    void theDesignerAddsEditsAndDeletesCodes()
    {
        test::PageFixture f;
        QUndoStack& undo = f.designer->editor().undoStack();
        QString dialogTitle;
        // Instead of running modally, the runner shows the dialog, sets rotation index 2 only when
        // the dialog is for editing, and presses Return; dialogTitle records which dialog the
        // controller opened.
        f.designer->setOverlayDialogRunner([&](QDialog& dialog) {
            dialogTitle = dialog.windowTitle();
            auto& codeDialog = static_cast<BarcodeElementDialog&>(dialog);
            dialog.show();
            if (dialogTitle == u"条码属性")
                codeDialog.rotationBox()->setCurrentIndex(2);
            QTest::keyClick(&dialog, Qt::Key_Return);
        });
        // 20.3 mm is stored as 20 mm, and the code takes the first order field, 联系人, because the
        // fixture's order fields have no 物流单号.
        f.designer->addBarcode(QPointF(20.3, 30));
        QCOMPARE(dialogTitle, QStringLiteral("添加条码"));
        QCOMPARE(f.session.barcodes().elements, QList{BarcodeElement::code128Of(QStringLiteral("联系人"), 20, 30)});

        const double pxPerMm = f.model().scale().pxPerMm;
        // (22, 32) mm lies 2 mm inside the code's corner at (20, 30), and the model's pixels per
        // mm turns it into a view point.
        const QPoint onCode = (QPointF(22, 32) * pxPerMm).toPoint();
        QTest::mouseDClick(f.view(), Qt::LeftButton, {}, onCode);
        QCOMPARE(dialogTitle, QStringLiteral("条码属性"));
        // Rotation index 2 is stored as 180.
        QCOMPARE(f.session.barcodes().elements.at(0).rotation, 180);
        QVERIFY(f.designer->save());
        QCOMPARE(BarcodeSidecar::read(BarcodeSidecar::path(f.appDir, QStringLiteral("京城快递"))), f.session.barcodes());

        QTest::mouseClick(f.view(), Qt::LeftButton, {}, onCode);
        QTest::keyClick(f.view(), Qt::Key_Delete);
        QVERIFY(f.session.barcodes().isEmpty());
        // There are three steps, for add, edit and delete; the save in between adds none.
        QCOMPARE(undo.count(), 3);
        undo.undo();
        // Undoing the delete brings the code back as it was edited, with rotation 180.
        QCOMPARE(f.session.barcodes().elements.at(0).rotation, 180);
    }

    void aCodesFileThatCannotBeReadIsNamedInsteadOfTheDialog()
    {
        test::PageFixture f;
        const QString path = BarcodeSidecar::path(f.appDir, QStringLiteral("京城快递"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // A JSON array in place of the codes set makes a file the designer cannot read.
        file.write("[]");
        file.close();
        // Reopening makes the session read the damaged file.
        f.catalogue.openSelected();
        bool dialogShown = false;
        f.designer->setOverlayDialogRunner([&](QDialog&) { dialogShown = true; });
        f.designer->addBarcode();
        QVERIFY(!dialogShown);
        // The prompter gets the unreadable-file message with the native path, in place of the
        // dialog.
        QCOMPARE(f.prompter.messages().last(),
                 DesignerController::UnreadableCodesMessage.arg(QDir::toNativeSeparators(path)));
    }
};

QTEST_MAIN(TestBarcodeElementDialog)
#include "test_barcode_element_dialog.moc"
