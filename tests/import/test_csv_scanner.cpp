/*
 * Checks CsvScanner, a push parser that reports cells and record ends to a Sink, against libcsv
 * configured as strict, with empty cells as null and no space trimming. Events logs what either
 * parser emits in one shared format. libcsvScan feeds libcsv one byte at a time, while scan feeds
 * the scanner in cycling piece lengths. Fixed cases pin the log for known inputs. 20000 random
 * short texts built from the significant bytes must give the same log from both parsers.
 */
#include "import/csv_scanner.h"

#include <QRandomGenerator>
#include <QtTest>
#include <csv.h>

using namespace zorvex;

namespace {

// What a scan gave: "<bytes>" per cell, N for a null cell, / per record end, then ! where it
// refused the text and at which byte.
struct Events : CsvScanner::Sink {
    QByteArray log;
    void cell(const char* data, std::size_t length) override { add(data, length); }
    void recordEnd() override { log += '/'; }
    void add(const void* data, std::size_t length)
    {
        // Null data means an empty unquoted cell and logs N; a quoted empty cell arrives non-null
        // with length 0 and logs <>.
        if (!data)
            log += 'N';
        else
            log += '<' + QByteArray(static_cast<const char*>(data), qsizetype(length)) + '>';
    }
};

// The same text through libcsv with the options the parser used it with, a byte at a time.
QByteArray libcsvScan(const QByteArray& text)
{
    Events events;
    csv_parser parser;
    csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI | CSV_EMPTY_IS_NULL);
    // A space function that always returns 0 means no byte counts as space, so spaces stay inside
    // cells as the scanner keeps them.
    csv_set_space_func(&parser, [](unsigned char) { return 0; });
    const auto onCell = [](void* data, size_t length, void* user) { static_cast<Events*>(user)->add(data, length); };
    const auto onRecord = [](int, void* user) { static_cast<Events*>(user)->log += '/'; };
    for (qsizetype i = 0; i < text.size(); ++i) {
        // csv_parse returns the number of bytes consumed, so anything other than 1 means byte i
        // was refused.
        if (csv_parse(&parser, text.constData() + i, 1, onCell, onRecord, &events) != 1) {
            csv_free(&parser);
            return events.log + '!' + QByteArray::number(i);
        }
    }
    // With CSV_STRICT_FINI, an unclosed quote at the end fails here and is logged as !end.
    if (csv_fini(&parser, onCell, onRecord, &events) != 0)
        events.log += "!end";
    csv_free(&parser);
    return events.log;
}

// The scanner fed in pieces of the given lengths (cycled); with {1} it names the refused byte.
QByteArray scan(const QByteArray& text, const QList<int>& pieces)
{
    Events events;
    CsvScanner scanner;
    qsizetype at = 0;
    for (int piece = 0; at < text.size(); ++piece) {
        // Piece lengths cycle through the list, and the last piece is cut to the bytes that
        // remain.
        const qsizetype length = qMin<qsizetype>(pieces[piece % pieces.size()], text.size() - at);
        if (!scanner.feed(text.constData() + at, std::size_t(length), events))
            return events.log + '!' + QByteArray::number(pieces == QList<int>{1} ? at : -1);
        at += length;
    }
    if (!scanner.finish(events))
        events.log += "!end";
    return events.log;
}

} // namespace

class TestCsvScanner : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cells_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("events");
        QTest::newRow("plain") << QByteArray("a,b\r\nc,d\n") << QByteArray("<a><b>/<c><d>/");
        QTest::newRow("null and empty") << QByteArray(",\"\",\n") << QByteArray("N<>N/");
        QTest::newRow("quoted comma, line end, quote") << QByteArray("\"x,\r\ny\"\"z\"\n") << QByteArray("<x,\r\ny\"z>/");
        QTest::newRow("spaces kept") << QByteArray(" a , b \n") << QByteArray("< a >< b >/");
        // After the space the cell is already unquoted, so a quote in it is refused.
        QTest::newRow("a quote after a space is refused") << QByteArray("a, \"b\"\n") << QByteArray("<a>!-1");
        QTest::newRow("blank lines are no records") << QByteArray("\n\r\na\n\n") << QByteArray("<a>/");
        QTest::newRow("no line end at the end") << QByteArray("a,") << QByteArray("<a>N/");
        QTest::newRow("quote in unquoted cell") << QByteArray("ab\"c\n") << QByteArray("!-1");
        QTest::newRow("open quote") << QByteArray("\"abc\n") << QByteArray("!end");
    }
    void cells()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, events);
        // The text is fed as one piece, so refusals are expected as -1.
        QCOMPARE(scan(text, {int(text.size())}), events);
    }

    // Random texts of the characters that matter, split anywhere, give what libcsv gave.
    void sameAsLibcsv()
    {
        QRandomGenerator random(20261213);
        // a, b, comma, quote, CR, LF, space and one byte above 0x7F: the characters whose handling
        // differs, plus ordinary text.
        const QByteArray alphabet("ab,\"\r\n \xC4");
        for (int round = 0; round < 20000; ++round) {
            QByteArray text;
            const int length = int(random.bounded(1, 24));
            for (int i = 0; i < length; ++i)
                text += alphabet[int(random.bounded(alphabet.size()))];
            const QByteArray expected = libcsvScan(text);
            QCOMPARE(scan(text, {1}), expected);
            // Multi-byte pieces cannot name the refused byte, so the expected position becomes -1;
            // !end stays as it is.
            const QByteArray whole = expected.contains("!") && !expected.endsWith("!end")
                ? expected.left(expected.lastIndexOf('!')) + "!-1" : expected;
            // Pieces of 2 to 7 and 1 to 4 bytes alternate, so boundaries fall at varied places.
            QCOMPARE(scan(text, {int(random.bounded(2, 8)), int(random.bounded(1, 5))}), whole);
        }
    }
};

QTEST_GUILESS_MAIN(TestCsvScanner)
#include "test_csv_scanner.moc"
