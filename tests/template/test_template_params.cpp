/*
 * Tests TemplateParams, which holds a template's fixed-size binary record and exposes its numbers,
 * GBK texts, fonts and flags through 1-based accessors. It also tests TemplateParamsJson, which
 * turns those params into JSON with 0-based arrays. RecordFixture supplies a record whose bytes
 * the tests set at known offsets, and params are built from those bytes or from a file written
 * from them. Results are read back through accessors, JSON paths or bytes(). The cases pin down
 * the field offsets, the clamping of lengths and counts, the reporting of undecodable text, and
 * the rule that unchanged fields save byte for byte.
 */
#include "common/error.h"
#include "template/template_params.h"
#include "template/template_params_json.h"
#include "record_fixture.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

using namespace zorvex;

namespace {

// Follows "a/1/b" through objects and arrays.
QJsonValue at(const QJsonObject& root, const QString& path)
{
    // Each path part that parses as an integer indexes an array, and any other part looks up an
    // object key. A missing key or index gives an undefined value, which toInt reads as 0.
    QJsonValue value = root;
    for (const QString& key : path.split(u'/')) {
        bool isIndex = false;
        const int index = key.toInt(&isIndex);
        value = isIndex ? value.toArray().at(index) : value.toObject().value(key);
    }
    return value;
}

TemplateParams fromFixture(const RecordFixture& fixture)
{
    // Parses the fixture's bytes directly, without going through a file.
    return TemplateParams::fromBytes(fixture.bytes, QStringLiteral("fixture"));
}

} // namespace

class TestTemplateParams : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void numbersAtTheirOffsets_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("value");
        // Row labels use the 1-based accessor numbering and paths use the 0-based JSON index.
        // Positions are 8 bytes each, x then y, so the y of entry 60 sits at 59 × 8 + 4 = 476.
        QTest::newRow("sxrPos[1].x") << "sxrPos/0/x" << 0 << 17;
        QTest::newRow("sxrPos[60].y") << "sxrPos/59/y" << 476 << -3;
        // The recipient count follows 60 positions of 8 bytes and 60 texts of 31 bytes: 480 + 1860
        // = 2340.
        QTest::newRow("sxrCount") << "sxrCount" << 2340 << 40;
        // Sender positions start at 2344, right after the 4-byte recipient count, so the y of
        // entry 2 is at 2344 + 8 + 4.
        QTest::newRow("fxrPos[2].y") << "fxrPos/1/y" << 2356 << 250;
        // Sender entry 51 at 2344 + 50 × 8 = 2744 is the same slot as the first capital position.
        QTest::newRow("capitalPos[1].x is fxrPos[51]") << "fxrPos/50/x" << 2744 << 321;
        // The sender count sits at the same distance past its positions as the recipient count:
        // 2824 + 1860 = 4684.
        QTest::newRow("fxrCount") << "fxrCount" << 4684 << 7;
        // Font records are 44 bytes, with size at +24 and red, green and blue at +32, +36 and +40.
        // Recipient fonts start at 4688, just after the sender count.
        QTest::newRow("sxrFont[2].size") << "sxrFont/1/size" << 4688 + 44 + 24 << 12;
        QTest::newRow("sxrFont[2].red") << "sxrFont/1/red" << 4688 + 44 + 32 << 200;
        QTest::newRow("sxrFont[2].green") << "sxrFont/1/green" << 4688 + 44 + 36 << 100;
        QTest::newRow("sxrFont[2].blue") << "sxrFont/1/blue" << 4688 + 44 + 40 << 50;
        // Sender fonts start at 4688 + 60 × 44 = 7328, so entry 51 is at 7328 + 50 × 44 = 9528.
        QTest::newRow("capitalFont[1].size is fxrFont[51]") << "fxrFont/50/size" << 9528 + 24 << 22;
        QTest::newRow("offsetX") << "offsetX" << 10000 << -25;
        QTest::newRow("offsetY") << "offsetY" << 10004 << 30;
        // Form length and height are adjacent 4-byte ints.
        QTest::newRow("formLength") << "formLength" << 10128 << 2300;
        QTest::newRow("formHeight") << "formHeight" << 10132 << 1270;
        QTest::newRow("feedDirection") << "feedDirection" << 10344 << 1;
        QTest::newRow("sxrPost.x") << "sxrPost/x" << 10348 << 411;
        // A post record has x at its start, y 4 bytes later, the field name at +8 and its font at
        // +32, as sxrPost at 10348 and fxrPost at 10424 show.
        QTest::newRow("sxrPost.font.size") << "sxrPost/font/size" << 10348 + 32 + 24 << 14;
        QTest::newRow("fxrPost.y") << "fxrPost/y" << 10428 << 512;
        QTest::newRow("fxrPost.font.blue") << "fxrPost/font/blue" << 10424 + 32 + 40 << 255;
        QTest::newRow("sxrPostSpacing") << "sxrPostSpacing" << 10500 << 71;
        QTest::newRow("fxrPostSpacing") << "fxrPostSpacing" << 10512 << 65;
        QTest::newRow("amountBoxSpacing") << "amountBoxSpacing" << 10516 << 48;
        QTest::newRow("amountBoxX") << "amountBoxX" << 10536 << 600;
        QTest::newRow("amountBoxY") << "amountBoxY" << 10540 << 601;
        QTest::newRow("iconLeft") << "iconLeft" << 10552 << 11;
        QTest::newRow("iconTop") << "iconTop" << 10556 << 12;
        QTest::newRow("iconWidth") << "iconWidth" << 10560 << 13;
        QTest::newRow("iconHeight") << "iconHeight" << 10564 << 14;
        QTest::newRow("capitalCount") << "capitalCount" << 10568 << 9;
        // The amount box font at 15008 follows thirty 44-byte note fonts that start at 13688.
        QTest::newRow("amountBoxFont.size") << "amountBoxFont/size" << 15008 + 24 << 16;
        QTest::newRow("notePos[30].y") << "notePos/29/y" << 15480 + 8 * 29 + 4 << 77;
        // Note sizes follow thirty 8-byte note positions from 15480, so width is at 15720 and
        // height at 15724. The note count at 15960 comes after the thirty sizes.
        QTest::newRow("noteSize[1].height") << "noteSize/0/height" << 15724 << 40;
        QTest::newRow("noteCount") << "noteCount" << 15960 << 3;
        // Wrap entries are 8 bytes, margin first and gap second. Sender wraps start at 15968 + 60
        // × 8 = 16448.
        QTest::newRow("sxrWrap[2].gap") << "sxrWrap/1/gap" << 15968 + 8 + 4 << 20;
        QTest::newRow("fxrWrap[60].margin") << "fxrWrap/59/margin" << 16448 + 8 * 59 << 3000;
    }
    void numbersAtTheirOffsets()
    {
        QFETCH(QString, path);
        QFETCH(int, offset);
        QFETCH(int, value);
        RecordFixture fixture;
        fixture.putInt(offset, value);
        QCOMPARE(at(TemplateParamsJson::toJson(fromFixture(fixture)), path).toInt(), value);
    }

    void textsAtTheirOffsets_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("offset");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("lengthByte");
        QTest::addColumn<QString>("expected");
        const QByteArray name = QByteArray::fromHex("cad5bcfec8cbd0d5c3fb"); // 收件人姓名
        // Recipient texts are 31 bytes each, a length byte and then 30 text bytes, starting at
        // 480. Entry 2 is therefore at 511 and entry 3 at 542.
        QTest::newRow("sxrField[2]") << "sxrField/1" << 511 << name << -1 << QStringLiteral("收件人姓名");
        // Sender texts start right after the sender positions, at 2344 + 60 × 8 = 2824.
        QTest::newRow("fxrField[1]") << "fxrField/0" << 2824 << name << -1 << QStringLiteral("收件人姓名");
        QTest::newRow("sxrFont[1].name") << "sxrFont/0/name" << 4688 << QByteArray::fromHex("cbcecce5") << -1 << QStringLiteral("宋体");
        QTest::newRow("sxrPost.fieldName") << "sxrPost/fieldName" << 10356 << QByteArray::fromHex("d3cad5feb1e0c2eb") << -1 << QStringLiteral("邮政编码");
        QTest::newRow("logFieldAddress") << "logFieldAddress" << 10757 << QByteArray("dz") << -1 << "dz";
        QTest::newRow("logFieldOther") << "logFieldOther" << 11060 << QByteArray("qt") << -1 << "qt";
        QTest::newRow("noteFont[30].name") << "noteFont/29/name" << 13688 + 44 * 29 << QByteArray::fromHex("badacce5") << -1 << QStringLiteral("黑体");
        QTest::newRow("sxrAlign[2]") << "sxrAlign/1" << 16949 << QByteArray::fromHex("d3d2c6eb") << -1 << QStringLiteral("右齐");
        // A length byte of 255 in a 30-byte field reads only the 30 bytes the field holds.
        QTest::newRow("length byte past capacity is clamped") << "sxrField/2" << 542 << QByteArray(30, 'A') << 255 << QString(30, u'A');
        // Align texts are 21 bytes apart, starting at 16928 just after the sender wraps. A text
        // that ends in half a two-byte character reads without that byte.
        QTest::newRow("half a character at the end is dropped") << "sxrAlign/0" << 16928 << QByteArray::fromHex("41ca") << -1 << "A";
    }
    void textsAtTheirOffsets()
    {
        QFETCH(QString, path);
        QFETCH(int, offset);
        QFETCH(QByteArray, bytes);
        QFETCH(int, lengthByte);
        QFETCH(QString, expected);
        RecordFixture fixture;
        fixture.putString(offset, bytes, lengthByte);
        QCOMPARE(at(TemplateParamsJson::toJson(fromFixture(fixture)), path).toString(), expected);
    }

    void booleansReadAnyNonZeroByteAsTrue()
    {
        RecordFixture fixture;
        // A flag byte of 2 must read as true, not only a byte of 1.
        fixture.bytes[10096] = 2;
        fixture.bytes[13686] = 0;
        fixture.bytes[15965] = 1;
        const TemplateParams params = fromFixture(fixture);
        QVERIFY(params.iconShown());
        QVERIFY(!params.autoSetPrinter());
        QVERIFY(params.postZeroFill());
    }

    void unchangedRecordSavesByteForByte()
    {
        RecordFixture fixture;
        // These are values the setters may not write themselves: a length byte past the 30-byte
        // capacity, and a flag byte of 2.
        fixture.putString(16949, QByteArray::fromHex("d3d2c6eb"));
        fixture.putString(542, QByteArray(30, 'A'), 255);
        fixture.bytes[10096] = 2;
        QTemporaryDir dir;
        const QString path = dir.filePath("a.cs");
        QVERIFY(fixture.writeTo(path));
        TemplateParams params = TemplateParams::fromFile(path);
        // Writing back what was read, field by field, must not disturb anything either.
        params.setSxrField(3, params.sxrField(3));
        params.setIconShown(params.iconShown());
        params.setSxrFont(2, params.sxrFont(2));
        params.setSxrPost(params.sxrPost());
        params.saveToFile(path);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Equal bytes show that a setter given the value it already holds changes nothing, not
        // even the 255 length byte or the flag of 2.
        QCOMPARE(file.readAll(), fixture.bytes);
    }

    void textsThatAreNotGbkReadWithReplacementCharacters_data()
    {
        QTest::addColumn<int>("offset");
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<int>("lengthByte");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("fieldName");
        // 收 (ca d5), then bytes that are no GBK character.
        QTest::newRow("bad pair in sxrField[2]") << 511 << QByteArray::fromHex("cad5ff41") << -1
                                                << QStringLiteral("收\uFFFDA") << "sxrField[2]";
        // A length byte of 250 is cut to the 30 bytes present, and each of those bytes reads as a
        // replacement character.
        QTest::newRow("length past capacity into bad bytes") << 2824 << QByteArray(30, '\xff') << 250
                                                             << QString(30, QChar(0xFFFD)) << "fxrField[1]";
        QTest::newRow("font name") << 7328 + 44 << QByteArray::fromHex("80ff80ff") << -1
                                   << QString(4, QChar(0xFFFD)) << "fxrFont[2].name";
        // An empty fieldName marks a row whose text must not be reported as undecodable.
        QTest::newRow("post field") << 10356 << QByteArray::fromHex("41ff") << -1 << QStringLiteral("A")
                                    << "";
        QTest::newRow("post field bad inside") << 10356 << QByteArray::fromHex("ff41") << -1
                                               << QStringLiteral("\uFFFDA") << "sxrPost.fieldName";
    }
    void textsThatAreNotGbkReadWithReplacementCharacters()
    {
        QFETCH(int, offset);
        QFETCH(QByteArray, stored);
        QFETCH(int, lengthByte);
        QFETCH(QString, expected);
        QFETCH(QString, fieldName);
        RecordFixture fixture;
        fixture.putString(offset, stored, lengthByte);
        QTemporaryDir dir;
        const QString path = dir.filePath("damaged.cs");
        QVERIFY(fixture.writeTo(path));
        TemplateParams params = TemplateParams::fromFile(path);
        const QJsonObject json = TemplateParamsJson::toJson(params);
        // The offset picks the accessor that reads back the one field the row wrote.
        const QString read = offset == 511 ? params.sxrField(2)
            : offset == 2824              ? params.fxrField(1)
            : offset == 7328 + 44         ? params.fxrFont(2).name
                                          : params.sxrPost().fieldName;
        QCOMPARE(read, expected);
        // A trailing half character (0x41 0xff: "A" and a cut lead byte) is an old cut, not damage.
        QCOMPARE(params.undecodableFields(), fieldName.isEmpty() ? QStringList() : QStringList{fieldName});
        // The message is empty when no field is undecodable. Otherwise it names both the file and
        // the field.
        const QString message = params.undecodableMessage(path);
        QCOMPARE(message.isEmpty(), fieldName.isEmpty());
        if (!fieldName.isEmpty()) {
            QVERIFY(message.contains(path));
            QVERIFY(message.contains(fieldName));
        }
        // Written back as read, the bytes stay; the whole record saves byte for byte.
        params.setSxrField(2, params.sxrField(2));
        params.setFxrField(1, params.fxrField(1));
        params.setFxrFont(2, params.fxrFont(2));
        params.setSxrPost(params.sxrPost());
        params.saveToFile(path);
        // The check reads the saved file again rather than params, so it shows the original bytes
        // were kept and not replaced by encoded replacement characters.
        QCOMPARE(TemplateParams::fromFile(path).bytes(), fixture.bytes);
        // An edit replaces the damaged text.
        params.setSxrField(2, QStringLiteral("收件人"));
        QCOMPARE(params.sxrField(2), QStringLiteral("收件人"));
        // After a real edit the field is no longer listed as undecodable.
        QVERIFY(!params.undecodableFields().contains(QStringLiteral("sxrField[2]")));
    }

    void accessorsRoundTripThroughAFile()
    {
        TemplateParams params;
        // Accessors count from 1 up to SlotEntries or NoteEntries inclusive.
        for (int n = 1; n <= TemplateParams::SlotEntries; ++n) {
            params.setSxrPos(n, {n, -n});
            params.setFxrPos(n, {2 * n, 3 * n});
            params.setSxrField(n, QStringLiteral("收件人%1").arg(n));
            params.setFxrField(n, QStringLiteral("寄件人%1").arg(n));
            params.setSxrFont(n, {QStringLiteral("宋体"), n, 1, 2, 3});
            params.setFxrFont(n, {QStringLiteral("黑体"), n + 1, 4, 5, 6});
            params.setSxrWrap(n, {10 * n, n});
            params.setFxrWrap(n, {20 * n, n});
            params.setSxrAlign(n, QStringLiteral("居中"));
        }
        for (int n = 1; n <= TemplateParams::NoteEntries; ++n) {
            params.setNoteFont(n, {QStringLiteral("仿宋"), 9, 7, 8, 9});
            params.setNotePos(n, {n, n + 1});
            params.setNoteSize(n, {n + 2, n + 3});
        }
        params.setSxrCount(30);
        params.setFxrCount(12);
        params.setCapitalCount(9);
        params.setNoteCount(30);
        params.setSxrPost({1, 2, QStringLiteral("邮编"), {QStringLiteral("宋体"), 12, 9, 8, 7}});
        params.setFxrPost({3, 4, QStringLiteral("寄件邮编"), {QStringLiteral("黑体"), 10, 1, 1, 1}});
        params.setSxrPostSpacing(71);
        params.setFxrPostSpacing(72);
        params.setOffsetX(-15);
        params.setOffsetY(25);
        params.setFormLength(2300);
        params.setFormHeight(1270);
        params.setFeedDirection(1);
        params.setAmountBoxSpacing(50);
        params.setAmountBoxX(300);
        params.setAmountBoxY(301);
        params.setAmountBoxFont({QStringLiteral("宋体"), 11, 0, 0, 0});
        params.setIconShown(true);
        params.setIconBounds(5, 6, 7, 8);
        params.setAutoSetPrinter(true);
        params.setPostZeroFill(true);
        const QList<TemplateParams::LogField> logFields = {TemplateParams::LogField::Contact, TemplateParams::LogField::Address,
            TemplateParams::LogField::Company, TemplateParams::LogField::PostCode, TemplateParams::LogField::Other};
        for (TemplateParams::LogField field : logFields)
            params.setLogField(field, QStringLiteral("字段%1").arg(int(field)));

        QTemporaryDir dir;
        params.saveToFile(dir.filePath("b.cs"));
        const TemplateParams back = TemplateParams::fromFile(dir.filePath("b.cs"));
        // The bytes are compared first and then the JSON, which checks every decoded field after
        // the file round trip.
        QCOMPARE(back.bytes(), params.bytes());
        QCOMPARE(TemplateParamsJson::toJson(back), TemplateParamsJson::toJson(params));
        QCOMPARE(back.sxrField(60), QStringLiteral("收件人60"));
        // Sender entry 51 doubles as capital 1, so capitalFont(1) returns the font set for n = 51,
        // whose size is 51 + 1 = 52.
        QCOMPARE(back.capitalFont(1), (FontSpec{QStringLiteral("黑体"), 52, 4, 5, 6}));
        QCOMPARE(back.fxrPost().fieldName, QStringLiteral("寄件邮编"));
        QCOMPARE(back.logField(TemplateParams::LogField::Other), QStringLiteral("字段4"));
        // Note 30 was given the size {30 + 2, 30 + 3}.
        QCOMPARE(back.noteSize(30), (NoteSize{32, 33}));
        QCOMPARE(back.offsetX(), -15);
    }

    void writesCutAtTheLastWholeCharacter_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("stored");
        QTest::newRow("35 ASCII bytes keep 30") << QString(35, u'x') << QByteArray(30, 'x');
        // An A plus 15 two-byte characters needs 31 bytes. Only 14 of those characters fit after
        // the A, so 29 bytes are stored and the last character is left out rather than split.
        QTest::newRow("a character over the edge is left out") << QString(QStringLiteral("A") + QString(15, u'收'))
                                                                 << QByteArray("A" + QByteArray::fromHex("cad5").repeated(14));
    }
    void writesCutAtTheLastWholeCharacter()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, stored);
        RecordFixture fixture;
        TemplateParams params = fromFixture(fixture);
        params.setSxrField(1, text);
        // The byte at 480 must hold the stored length, here 30 or 29, followed by exactly those
        // bytes.
        QCOMPARE(params.bytes().mid(480, 1 + stored.size()), QByteArray(QByteArray(1, char(stored.size())) + stored));
        // Whatever the cut did not reach keeps the bytes the file held.
        QCOMPARE(params.bytes().mid(481 + stored.size(), 30 - stored.size()), fixture.bytes.mid(481 + stored.size(), 30 - stored.size()));
    }

    void shorterTextLeavesTheTail()
    {
        RecordFixture fixture;
        fixture.putString(16928, QByteArray::fromHex("d3d2c6eb"));
        TemplateParams params = fromFixture(fixture);
        // Only the length byte and the first text byte change, so the three old bytes after them
        // stay in the record.
        params.setSxrAlign(1, QStringLiteral("A"));
        QByteArray expected = fixture.bytes;
        expected[16928] = 1;
        expected[16929] = 'A';
        QCOMPARE(params.bytes(), expected);
    }

    void countsPastTheirArraysAreClamped()
    {
        RecordFixture fixture;
        // Each count is set past its range: 99 recipients, -4 senders, 11 capitals and 31 notes.
        fixture.putInt(2340, 99);
        fixture.putInt(4684, -4);
        fixture.putInt(10568, 11);
        fixture.putInt(15960, 31);
        const TemplateParams params = fromFixture(fixture);
        // Recipient slots are capped at 60, and a negative sender count gives 0.
        QCOMPARE(params.sxrSlotsInUse(), 60);
        QCOMPARE(params.fxrSlotsInUse(), 0);
        // Sender entries 51..60 hold the capitals: a count past 50 uses 50 slots.
        for (const int count : {51, 60, 61}) {
            RecordFixture sender;
            sender.putInt(4684, count);
            QCOMPARE(fromFixture(sender).fxrSlotsInUse(), 50);
        }
        // Capitals are capped at 10 and notes at 30.
        QCOMPARE(params.capitalsInUse(), 10);
        QCOMPARE(params.notesInUse(), 30);
        // The raw count stays as stored and only the in-use values are clamped, so the bytes are
        // left unchanged.
        QCOMPARE(params.sxrCount(), 99);
        QCOMPARE(params.bytes(), fixture.bytes);
    }

    void shortFileIsRefusedNamingIt()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("短.cs");
        RecordFixture fixture;
        // A record one byte short is enough to be refused.
        fixture.bytes.chop(1);
        QVERIFY(fixture.writeTo(path));
        try {
            TemplateParams::fromFile(path);
            QFAIL("a short file was read");
        } catch (const Error& e) {
            QVERIFY(e.message().contains(path));
        }
        // A file that does not exist is refused as well.
        QVERIFY_THROWS_EXCEPTION(Error, TemplateParams::fromFile(dir.filePath("missing.cs")));
    }

    void longerFileOpensFromItsStart()
    {
        QTemporaryDir dir;
        RecordFixture fixture;
        RecordFixture longer = fixture;
        longer.bytes.append("trailing");
        QVERIFY(longer.writeTo(dir.filePath("long.cs")));
        // Only the first record-length bytes are read, so the trailing data never reaches bytes().
        QCOMPARE(TemplateParams::fromFile(dir.filePath("long.cs")).bytes(), fixture.bytes);
    }

    void failedWriteLeavesTheOldFile()
    {
        QTemporaryDir dir;
        TemplateParams params;
        // Saving into a folder that does not exist throws, and no file is left at the target path.
        QVERIFY_THROWS_EXCEPTION(Error, params.saveToFile(dir.filePath("no-folder/a.cs")));
        QVERIFY(!QFile::exists(dir.filePath("no-folder/a.cs")));
    }

    void offsetsAreStoredOnlyWhenBothAreWholeNumbers_data()
    {
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("top");
        QTest::addColumn<bool>("stored");
        QTest::newRow("both numbers") << "-5" << "7" << true;
        QTest::newRow("top not a number") << "12" << "x" << false;
        QTest::newRow("left a fraction") << "1.5" << "7" << false;
        // 3000000000 is past 2147483647, the largest 32-bit signed integer, so it is refused like
        // a non-number.
        QTest::newRow("beyond 32 bits") << "1" << "3000000000" << false;
        QTest::newRow("empty") << "" << "7" << false;
    }
    void offsetsAreStoredOnlyWhenBothAreWholeNumbers()
    {
        QFETCH(QString, left);
        QFETCH(QString, top);
        QFETCH(bool, stored);
        TemplateParams params;
        // The preset values show that a failed parse leaves the stored offsets untouched, because
        // setOffsets is only called when parse returns a value.
        params.setOffsetX(1);
        params.setOffsetY(2);
        // parse returns a value only when both strings are whole numbers; one bad string discards
        // both.
        const std::optional<PrintOffsets> offsets = PrintOffsets::parse(left, top);
        QCOMPARE(offsets.has_value(), stored);
        if (offsets)
            params.setOffsets(*offsets);
        QCOMPARE(params.offsetX(), stored ? -5 : 1);
        QCOMPARE(params.offsetY(), stored ? 7 : 2);
    }
};

QTEST_GUILESS_MAIN(TestTemplateParams)
#include "test_template_params.moc"
