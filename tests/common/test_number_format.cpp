#include "common/date_formats.h"
#include "common/number_format.h"
#include "common/rounding.h"

#include <QtTest>
#include <cmath>

using namespace zorvex;

class TestNumberFormat : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void roundHalfEven_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("expected");
        // Exact halves go to the even neighbour, negatives included; anything else rounds to
        // nearest.
        QTest::newRow("half goes down to even") << 2.5 << 2;
        QTest::newRow("half goes up to even") << 3.5 << 4;
        QTest::newRow("negative half to even") << -2.5 << -2;
        QTest::newRow("below half") << 472.49 << 472;
        QTest::newRow("above half") << 0.51 << 1;
    }
    void roundHalfEven()
    {
        QFETCH(double, value);
        QFETCH(int, expected);
        QCOMPARE(zorvex::roundHalfEven(value), expected);
    }

    // Numbers read from imported text must be what QString::toDouble makes of them.
    void parseNumberReadsAsQt_data()
    {
        QTest::addColumn<QString>("text");
        // Each row is named by its own text: signs, bare dots, exponents, spaces, grouping,
        // overlong digit runs, inf, nan and full-width digits.
        for (const char* text : {"12", "-3.50", "0.1", "00012", "1.", ".5", "-.5", "-0", "-", ".", "", "1..2", "--1",
                                 "+5", "1e5", " 7 ", "1,000", "12345678901234567890123", "0.30000000000000004",
                                 "9007199254740993", "1-2", "inf", "nan", "１２"})
            QTest::newRow(text) << QString::fromUtf8(text);
    }
    void parseNumberReadsAsQt()
    {
        QFETCH(QString, text);
        bool ok = false;
        bool qtOk = false;
        const double value = parseNumber(text, &ok);
        const double qtValue = text.toDouble(&qtOk);
        QCOMPARE(ok, qtOk);
        // Values are compared only where both parse, and NaN is skipped since it never equals
        // itself.
        if (ok && !std::isnan(qtValue))
            QCOMPARE(value, qtValue);
    }

    void hashDot00_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no leading zero") << 0.5 << ".50";
        QTest::newRow("zero") << 0.0 << ".00";
        // 0.125 is exact in binary, so this row separates half away from zero from half to even,
        // which would give .12.
        QTest::newRow("half away from zero, below one") << 0.125 << ".13";
        QTest::newRow("half away from zero") << 1.125 << "1.13";
        // The double nearest 1.005 lies slightly below it, yet the result must round as the
        // decimal reads.
        QTest::newRow("decimal form rounds up") << 1.005 << "1.01";
        QTest::newRow("carry into integer") << 9.999 << "10.00";
        QTest::newRow("a half stored just below rounds up once") << 9.995 << "10.00";
        QTest::newRow("a half stored just below, eight digits") << 9999999.995 << "10000000.00";
        // 100 / 3.78 is about 26.455, which gives 26.46.
        QTest::newRow("millimetres") << 100.0 / 3.78 << "26.46";
        QTest::newRow("negative") << -0.5 << "-.50";
        QTest::newRow("large") << 12345678.9 << "12345678.90";
    }
    void hashDot00()
    {
        QFETCH(double, value);
        QFETCH(QString, expected);
        QCOMPARE(formatHashDot00(value), expected);
    }

    void thousands_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("zero") << 0.0 << "0.00";
        QTest::newRow("below one") << 0.5 << "0.50";
        QTest::newRow("thousands") << 1234.5 << "1,234.50";
        QTest::newRow("millions") << 1234567.125 << "1,234,567.13";
        // An exact multiple of a thousand keeps its zero groups.
        QTest::newRow("exact thousand") << 100000.0 << "100,000.00";
        QTest::newRow("negative") << -1234.5 << "-1,234.50";
    }
    void thousands()
    {
        QFETCH(double, value);
        QFETCH(QString, expected);
        QCOMPARE(formatThousandsDot00(value), expected);
    }

    void dates()
    {
        // Month, day and time fields are zero-padded to two digits.
        QCOMPARE(shortDate(QDate(2024, 3, 5)), QStringLiteral("2024-03-05"));
        QCOMPARE(longDate(QDate(2024, 3, 5)), QStringLiteral("2024年03月05日"));
        QCOMPARE(longTime(QTime(9, 5, 7)), QStringLiteral("09:05:07"));
    }
};

QTEST_GUILESS_MAIN(TestNumberFormat)
#include "test_number_format.moc"
