/*
 * Checks that CsvFormulaCells rewrites a cell starting with =" into an ordinary quoted cell; for
 * example, ="123" becomes "=""123""" with its quotes doubled. Real formulas, = inside a cell, and
 * anything inside a quoted cell stay unchanged. Each case is run whole, one byte at a time, and
 * split at every position, and all results must match. This means the rewriter must carry its
 * state across calls and release any held bytes in finish().
 */
#include "import/csv_formula_cells.h"

#include <QtTest>

using namespace zorvex;

class TestCsvFormulaCells : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void rewrite_data()
    {
        QTest::addColumn<QByteArray>("in");
        QTest::addColumn<QByteArray>("out");
        QTest::newRow("formula cells quoted") << QByteArray("=\"123\",a,=\"45\"\r\n") << QByteArray("\"=\"\"123\"\"\",a,\"=\"\"45\"\"\"\r\n");
        QTest::newRow("formula at the end without line end") << QByteArray("a,=\"1\"") << QByteArray("a,\"=\"\"1\"\"\"");
        QTest::newRow("a real formula stays") << QByteArray("=SUM(A1),b\n") << QByteArray("=SUM(A1),b\n");
        QTest::newRow("= inside a cell stays") << QByteArray("a=\"b\",c\n") << QByteArray("a=\"b\",c\n");
        QTest::newRow("=\" inside a quoted cell stays") << QByteArray("\"x,=\"\"1\"\"\",y\n") << QByteArray("\"x,=\"\"1\"\"\",y\n");
        QTest::newRow("quoted line break, then a formula") << QByteArray("\"a\r\nb\",=\"7\"\n") << QByteArray("\"a\r\nb\",\"=\"\"7\"\"\"\n");
        QTest::newRow("a lone = at the end") << QByteArray("a,=") << QByteArray("a,=");
        QTest::newRow("empty formula") << QByteArray("=\"\",x\n") << QByteArray("\"=\"\"\"\"\",x\n");
    }
    void rewrite()
    {
        QFETCH(QByteArray, in);
        QFETCH(QByteArray, out);
        CsvFormulaCells whole;
        QByteArray rewritten = whole.rewrite(in);
        // finish() returns whatever was still held back at the end of input, such as a trailing =
        // that might have begun a formula, as in "a,=".
        rewritten += whole.finish();
        QCOMPARE(rewritten, out);
        // Byte by byte gives the same.
        CsvFormulaCells pieces;
        QByteArray joined;
        for (char c : in)
            joined += pieces.rewrite(QByteArrayView(&c, 1));
        QCOMPARE(joined + pieces.finish(), out);
        // Split in two at every byte, as reads of a file may fall.
        for (qsizetype at = 0; at <= in.size(); ++at) {
            CsvFormulaCells split;
            QByteArray two = split.rewrite(QByteArrayView(in).first(at));
            two += split.rewrite(QByteArrayView(in).sliced(at));
            QCOMPARE(two + split.finish(), out);
        }
    }
};

QTEST_GUILESS_MAIN(TestCsvFormulaCells)
#include "test_csv_formula_cells.moc"
