/*
 * Tests turning values into barcode symbols and painting them. BarcodeEncoder::encode returns
 * either a BarcodeSymbol or a BarcodeRefusal with a reason. A symbol carries the module grid size,
 * the dark rectangles, the text and the type. The tests check Code 128 code-set choice through
 * symbol width and QR shape. They check that the dark rectangles cover exactly the modules
 * libzint's own vector output draws, and that repeated requests return the symbol of the value and
 * type asked for. BarcodeDrawing must paint whole device dots per module with a quiet zone, keep a
 * turned code's box corner, and report through misfit a box that leaves the label or a QR too full
 * for its size.
 */
#include "barcode/barcode_drawing.h"
#include "barcode/barcode_symbol.h"
#include "common/length.h"

#include <QImage>
#include <QSet>
#include <QPainter>
#include <QtTest>

#include <zint.h>

using namespace zorvex;

namespace {

// Every caller expects its value to encode, so a refusal aborts the run with its reason.
BarcodeSymbol encoded(BarcodeType type, const QString& value)
{
    auto result = BarcodeEncoder::encode(type, value);
    if (!std::holds_alternative<BarcodeSymbol>(result))
        qFatal("%s", qPrintable(std::get<BarcodeRefusal>(result).reason));
    return std::get<BarcodeSymbol>(result);
}

// Code 128: 11 modules per symbol character (start, data, check) and 13 for the stop.
int code128Columns(int symbolCharacters)
{
    // Example: 11 symbol characters give 11 * 11 + 13 = 134 modules.
    return 11 * symbolCharacters + 13;
}

// Lengths of the runs of dark pixels along row `y`.
QList<int> darkRuns(const QImage& image, int y)
{
    QList<int> runs;
    int run = 0;
    for (int x = 0; x < image.width(); ++x) {
        // Gray below 128 counts as dark; the first light pixel after dark closes the run.
        if (qGray(image.pixel(x, y)) < 128) {
            ++run;
        } else if (run > 0) {
            runs.append(run);
            run = 0;
        }
    }
    // A run touching the right edge has no light pixel after it, so it is closed here.
    if (run > 0)
        runs.append(run);
    return runs;
}

} // namespace

class TestBarcodeSymbol : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void code128PicksTheShortestCodeSets_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("symbolCharacters");
        // Start C, nine digit pairs, check.
        QTest::newRow("18-digit tracking number") << "123456789012345678" << 11;
        // Start B, T, B, code C, eight digit pairs, check.
        QTest::newRow("TB order number") << "TB1234567890123456" << 13;
    }

    void code128PicksTheShortestCodeSets()
    {
        QFETCH(QString, value);
        QFETCH(int, symbolCharacters);
        const BarcodeSymbol symbol = encoded(BarcodeType::Code128, value);
        QCOMPARE(symbol.rows, 1);
        // The width pins the code-set choice: each extra shift or switch character would add 11
        // modules.
        QCOMPARE(symbol.columns, code128Columns(symbolCharacters));
        QCOMPARE(symbol.text, value);
        int dark = 0;
        for (const QRect& bar : symbol.dark)
            dark += bar.width();
        // Some but not all columns are dark, so bars were produced and the row is not solid.
        QVERIFY(dark > 0 && dark < symbol.columns);
    }

    void qrCarriesChineseText()
    {
        const BarcodeSymbol symbol = encoded(BarcodeType::Qr, QStringLiteral("退货地址：杭州市西湖区文三路 1 号"));
        // A QR is square and at least 21 modules a side, the smallest QR size, with a 4-module
        // quiet zone.
        QCOMPARE(symbol.rows, symbol.columns);
        QVERIFY(symbol.columns >= 21);
        QCOMPARE(symbol.quietColumns(), 4);
    }

    // The modules read from libzint's packed rows are the ones its own vector output draws.
    void modulesAreTheOnesLibzintDraws_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("value");
        QTest::newRow("Code 128 digits") << int(BarcodeType::Code128) << "773012345678901234";
        QTest::newRow("Code 128 mixed") << int(BarcodeType::Code128) << "TB2024-abc/07";
        QTest::newRow("QR ASCII") << int(BarcodeType::Qr) << "https://shop.example/item?id=42";
        QTest::newRow("QR Chinese") << int(BarcodeType::Qr) << "浙江省杭州市西湖区文三路 90 号 3 幢 501 室";
    }

    void modulesAreTheOnesLibzintDraws()
    {
        QFETCH(int, type);
        QFETCH(QString, value);
        const BarcodeSymbol symbol = encoded(BarcodeType(type), value);
        // Each dark rectangle is expanded into module cells, counting cells so any overlap shows
        // as a count above the set size.
        QSet<QPoint> ours;
        int modules = 0;
        for (const QRect& r : symbol.dark) {
            for (int y = r.top(); y <= r.bottom(); ++y) {
                for (int x = r.left(); x <= r.right(); ++x) {
                    ours.insert(QPoint(x, y));
                    ++modules;
                }
            }
        }
        QCOMPARE(modules, int(ours.size())); // no module is covered twice
        // The reference symbol is built directly with libzint, with no human-readable text and one
        // vector unit per module, so rectangle coordinates are module coordinates.
        zint_symbol* z = ZBarcode_Create();
        z->symbology = type == int(BarcodeType::Qr) ? BARCODE_QRCODE : BARCODE_CODE128;
        z->input_mode = UNICODE_MODE;
        z->show_hrt = 0;
        z->scale = 0.5f; // one vector unit a module
        if (type == int(BarcodeType::Qr)) {
            z->option_1 = 2;
            // A UTF-8 form longer than the string means the value has non-ASCII characters, and
            // only then is an ECI set.
            if (value.toUtf8().size() != value.size())
                z->eci = 26;
        }
        const QByteArray utf8 = value.toUtf8();
        QVERIFY(ZBarcode_Encode_and_Buffer_Vector(z, reinterpret_cast<const unsigned char*>(utf8.constData()),
                                                  int(utf8.size()), 0) < ZINT_ERROR);
        QSet<QPoint> theirs;
        for (const zint_vector_rect* r = z->vector->rectangles; r; r = r->next) {
            // Code 128 vector bars span the full bar height, so only their x span is taken and
            // placed on row 0 of the one-row symbol; QR rectangles keep their own rows.
            const int rows = symbol.type == BarcodeType::Qr ? int(std::lround(r->height)) : 1;
            for (int y = 0; y < rows; ++y)
                for (int x = 0; x < int(std::lround(r->width)); ++x)
                    theirs.insert(QPoint(int(std::lround(r->x)) + x, (symbol.type == BarcodeType::Qr ? int(std::lround(r->y)) : 0) + y));
        }
        ZBarcode_Delete(z);
        QCOMPARE(ours, theirs);
        // For QR there must be fewer dark rectangles than half the dark modules, so neighbouring
        // modules are merged rather than listed one by one.
        if (symbol.type == BarcodeType::Qr)
            QVERIFY(symbol.dark.size() < theirs.size() / 2);
    }

    // Symbols are kept for values asked for again (a fixed text on every label): what comes back
    // is always the symbol of the value and kind asked for, between many other values.
    void aValueAskedForAgainGetsItsOwnSymbol()
    {
        const QString shopPage = QStringLiteral("https://shop.example/store/42");
        const BarcodeSymbol first = encoded(BarcodeType::Qr, shopPage);
        for (int label = 0; label < 40; ++label) {
            const QString tracking = QString::number(773000000000000000LL + label);
            const BarcodeSymbol code = encoded(BarcodeType::Code128, tracking);
            QCOMPARE(code.text, tracking);
            QCOMPARE(code.type, BarcodeType::Code128);
            const BarcodeSymbol again = encoded(BarcodeType::Qr, shopPage);
            QCOMPARE(again.text, shopPage);
            // The repeated request gives the same rectangles as the first, even after other values
            // were encoded in between.
            QCOMPARE(again.dark, first.dark);
            // The same text as the other kind is a symbol of that kind.
            const BarcodeSymbol asCode128 = encoded(BarcodeType::Code128, label % 2 ? shopPage : tracking);
            QCOMPARE(asCode128.type, BarcodeType::Code128);
            QCOMPARE(asCode128.rows, 1);
            const BarcodeSymbol asQr = encoded(BarcodeType::Qr, tracking);
            QCOMPARE(asQr.type, BarcodeType::Qr);
            QCOMPARE(asQr.text, tracking);
        }
    }

    void valuesThatCannotBeEncodedAreRefused_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("reason");
        // Each row is a value encode must refuse and a fragment its reason must contain: empty
        // input for both types, characters Code 128 cannot represent, and values too long for
        // either type.
        QTest::newRow("empty") << int(BarcodeType::Code128) << "" << "内容为空";
        QTest::newRow("empty QR") << int(BarcodeType::Qr) << "" << "内容为空";
        QTest::newRow("Chinese in Code 128") << int(BarcodeType::Code128) << "收件人张三" << "不能表示的字符";
        QTest::newRow("Code 128 too long") << int(BarcodeType::Code128) << QString(300, u'A') << "太长";
        QTest::newRow("QR too long") << int(BarcodeType::Qr) << QString(8000, u'x') << "太长";
    }

    void valuesThatCannotBeEncodedAreRefused()
    {
        QFETCH(int, type);
        QFETCH(QString, value);
        QFETCH(QString, reason);
        const auto result = BarcodeEncoder::encode(BarcodeType(type), value);
        // A refusal is a returned value, not an exception: the variant must hold BarcodeRefusal.
        QVERIFY(std::holds_alternative<BarcodeRefusal>(result));
        QVERIFY2(std::get<BarcodeRefusal>(result).reason.contains(reason),
                 qPrintable(std::get<BarcodeRefusal>(result).reason));
    }

    void paperGetsWholeDotsPerModuleAndItsQuietZone()
    {
        const BarcodeSymbol symbol = encoded(BarcodeType::Code128, "123456789012345678");
        BarcodeElement element;
        element.moduleMm = 0.33;
        element.humanReadable = false;
        const DeviceScale printer = DeviceScale::fromDpi(203, 203); // 0.33 mm = 2.64 dots: 2 whole dots
        QImage image(600, 200, QImage::Format_RGB32);
        image.fill(Qt::gray);
        {
            QPainter painter(&image);
            BarcodeDrawing::paint(painter, element, symbol, QPointF(10, 10), printer.dotsPerMmX, true);
        }
        const QList<int> runs = darkRuns(image, 50);
        QVERIFY(!runs.isEmpty());
        // At 2 dots a module, a bar n modules wide is 2n dots, so every dark run must be even.
        for (int run : runs)
            QCOMPARE(run % 2, 0);
        // Ten light modules on either side, then the gray page.
        for (int x = 10; x < 10 + 20; ++x)
            QCOMPARE(image.pixelColor(x, 50), QColor(Qt::white));
        // The right edge of the painted box: columns plus ten quiet modules on each side, at 2
        // dots each, counted from x = 10.
        const int right = 10 + (symbol.columns + 20) * 2;
        QCOMPARE(image.pixelColor(right - 1, 50), QColor(Qt::white));
        // One dot further the gray page shows, so nothing is painted past the box.
        QCOMPARE(image.pixelColor(right, 50), QColor(Qt::gray));
        // The painted dots must fit within the box boxMm reports, converted at the printer's dots
        // per mm.
        QVERIFY(right - 10 <= BarcodeDrawing::boxMm(element, symbol).width() * printer.dotsPerMmX);
    }

    void aTurnedCodeKeepsItsBoxCorner()
    {
        const BarcodeSymbol symbol = encoded(BarcodeType::Code128, "TB1234567890123456");
        BarcodeElement element;
        element.moduleMm = 0.25;
        element.heightMm = 10;
        element.rotation = 90;
        QImage image(300, 700, QImage::Format_RGB32);
        image.fill(Qt::gray);
        {
            QPainter painter(&image);
            // At 8 dots per mm, 0.25 mm modules are 2 dots and the 10 mm height is 80 dots.
            BarcodeDrawing::paint(painter, element, symbol, QPointF(20, 30), 8.0, true);
        }
        const QSizeF box = BarcodeDrawing::boxMm(element, symbol);
        // The box's dots: 2 per module along the code, 80 bar rows plus 28 for the text.
        QCOMPARE(box.width(), 10 + BarcodeDrawing::TextBandMm);
        // The box's top-left corner stays at the paint origin (20, 30): white there, gray just
        // left and just above.
        QCOMPARE(image.pixelColor(20, 30), QColor(Qt::white));
        QCOMPARE(image.pixelColor(19, 30), QColor(Qt::gray));
        QCOMPARE(image.pixelColor(20, 29), QColor(Qt::gray));
        // The far corner is 108 dots across (80 + 28) and (columns + 20) * 2 dots down, the code's
        // length with its quiet zones.
        QCOMPARE(image.pixelColor(20 + 108 - 1, 30 + (symbol.columns + 20) * 2 - 1), QColor(Qt::white));
        QCOMPARE(image.pixelColor(20 + 108, 30), QColor(Qt::gray));
        QCOMPARE(image.pixelColor(20, 30 + (symbol.columns + 20) * 2), QColor(Qt::gray));
    }

    void theTurnedBoxMustFitTheLabel()
    {
        const BarcodeSymbol symbol = encoded(BarcodeType::Code128, "TB1234567890123456");
        BarcodeElement element;
        element.moduleMm = 0.5;
        element.xMm = 20;
        const QSizeF label(100, 150);
        // Unturned, 13 symbol characters give 156 modules plus 20 quiet modules, 176 * 0.5 = 88
        // mm, reaching 108 mm on a 100 mm label.
        QVERIFY(BarcodeDrawing::misfit(element, symbol, label).has_value()); // 88 mm wide from 20 mm
        element.rotation = 270;
        // Turned by 270 degrees, the 88 mm run down the 150 mm height, and the box fits.
        QVERIFY(!BarcodeDrawing::misfit(element, symbol, label).has_value());
        element.yMm = 70;
        // From y = 70 the 88 mm length reaches 158 mm, past the 150 mm label.
        QVERIFY(BarcodeDrawing::misfit(element, symbol, label).has_value());
    }

    void aQrCodeTooFullForItsSizeIsRefused()
    {
        BarcodeElement element;
        element.type = BarcodeType::Qr;
        element.sizeMm = 15;
        const BarcodeSymbol small = encoded(BarcodeType::Qr, "SF1234567890123");
        // A short value fits a 15 mm QR.
        QVERIFY(!BarcodeDrawing::misfit(element, small, QSizeF(100, 150)).has_value());
        const BarcodeSymbol full = encoded(BarcodeType::Qr, QString(400, u'退'));
        const std::optional<QString> why = BarcodeDrawing::misfit(element, full, QSizeF(100, 150));
        // With 400 Chinese characters the QR is too full for 15 mm; misfit gives a reason rather
        // than letting it shrink.
        QVERIFY(why && why->contains(QStringLiteral("太长")));
    }
};

QTEST_MAIN(TestBarcodeSymbol)
#include "test_barcode_symbol.moc"
