/*
 * Tests GbkText, the GBK/GB18030 text-file helpers. Lines are written in that encoding with CRLF
 * endings and read back, and text is split into lines. Decoding errors must name the file, and a
 * fast decoder is checked against Qt's GB18030 converter. Byte-length truncation must stop on
 * character boundaries, and a failed write must not create the file.
 */
#include "common/error.h"
#include "common/gbk_text_file.h"

#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QtTest>

using namespace zorvex;

class TestGbkTextFile : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void writesGbkWithCrLf()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("a.txt");
        GbkText::writeLines(path, {QStringLiteral("收件人 邮政编码 O'Brien路"), QStringLiteral("1")});
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The exact on-disk bytes are compared before both readers decode them back.
        QCOMPARE(f.readAll(), QByteArray::fromHex("cad5bcfec8cb20d3cad5feb1e0c2eb204f27427269656ec2b70d0a310d0a"));
        QCOMPARE(GbkText::readLines(path), QStringList({QStringLiteral("收件人 邮政编码 O'Brien路"), "1"}));
        QCOMPARE(*GbkText::readFirstLine(path), QStringLiteral("收件人 邮政编码 O'Brien路"));
    }

    void splitLines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("lines");
        // CRLF and lone LF both end lines, a final line end adds no empty line, inner empty lines
        // are kept, and empty text has no lines.
        QTest::newRow("crlf with final line end") << "a\r\nb\r\n" << QStringList{"a", "b"};
        QTest::newRow("no final line end") << "a\r\nb" << QStringList{"a", "b"};
        QTest::newRow("lone lf") << "a\nb\n" << QStringList{"a", "b"};
        QTest::newRow("empty lines kept") << "\r\n\r\nx" << QStringList{"", "", "x"};
        QTest::newRow("empty text") << "" << QStringList{};
    }
    void splitLines()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, lines);
        QCOMPARE(GbkText::splitLines(text), lines);
    }

    void undecodableBytesNameTheFile_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // Each row holds bytes that cannot be decoded; the error must carry the file path.
        QTest::newRow("0xff lead byte") << QByteArray("A\xff" "0Z");
        QTest::newRow("0x80") << QByteArray("A\x80Z");
        QTest::newRow("truncated character") << QByteArray("A\xb5");
    }
    void undecodableBytesNameTheFile()
    {
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        const QString path = dir.filePath("bad.txt");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        try {
            GbkText::readLines(path);
            QFAIL("no error");
        } catch (const Error& e) {
            QVERIFY(e.message().contains(path));
        }
    }

    // The fast decoder's table must give the converter's answer for every two-byte character,
    // and hand everything else (four-byte forms, bad bytes) to the converter.
    void decodeIntoMatchesTheConverter()
    {
        // A fresh converter each time: one that met a bad byte keeps part of it.
        const auto differs = [](const QByteArray& bytes) {
            QStringDecoder converter("GB18030", QStringConverter::Flag::Stateless);
            const QString slow = converter.decode(bytes);
            QString fast;
            const bool ok = GbkText::decodeInto(bytes, fast);
            // ok equal to hasError means the two disagree on success; otherwise a mismatch is both
            // succeeding with different text.
            return ok == converter.hasError() || (ok && fast != slow);
        };
        QList<QByteArray> differing;
        // Every lead byte from 0x81 and trail byte from 0x30 is tried after an ASCII letter,
        // covering every two-byte pair and the starts of longer forms.
        for (int lead = 0x81; lead <= 0xFF; ++lead) {
            for (int trail = 0x30; trail <= 0xFF; ++trail) {
                const QByteArray bytes = QByteArray("a") + char(lead) + char(trail);
                if (differs(bytes))
                    differing.append(bytes.toHex());
            }
        }
        // Longer and edge inputs: multi-byte sequences, bytes that cannot decode, a character cut
        // short, plain ASCII and empty input.
        for (const QByteArray& bytes : {QByteArray("\x81\x30\x81\x30"), QByteArray("\x95\x32\x82\x36z"),
                                        QByteArray("\xb5\xd8\x81\x30"), QByteArray("\x80"), QByteArray("x\xb5"),
                                        QByteArray("plain ascii"), QByteArray()}) {
            if (differs(bytes))
                differing.append(bytes.toHex());
        }
        // Failures are listed in hex, so a failing run shows which bytes disagreed.
        QCOMPARE(differing, QList<QByteArray>());
    }

    void missingFileHasNoFirstLine()
    {
        QTemporaryDir dir;
        // A missing file has no first line at all, while an empty file has one that is empty.
        QVERIFY(!GbkText::readFirstLine(dir.filePath("none")).has_value());
        QFile f(dir.filePath("empty"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        QCOMPARE(*GbkText::readFirstLine(dir.filePath("empty")), QString());
    }

    void truncateNeverSplitsACharacter_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("maxBytes");
        QTest::addColumn<QString>("expected");
        // In GBK 'A收件' is 1 + 2 + 2 = 5 bytes, so a 4-byte limit keeps 'A收' and a 1-byte limit
        // cannot hold '收'.
        QTest::newRow("cut inside a character") << QStringLiteral("A收件") << 4 << QStringLiteral("A收");
        QTest::newRow("exact fit") << QStringLiteral("A收件") << 5 << QStringLiteral("A收件");
        QTest::newRow("nothing fits") << QStringLiteral("收") << 1 << QString();
    }
    void truncateNeverSplitsACharacter()
    {
        QFETCH(QString, text);
        QFETCH(int, maxBytes);
        QFETCH(QString, expected);
        QCOMPARE(GbkText::truncateToBytes(text, maxBytes), expected);
    }

    void writeFailureLeavesOldFile()
    {
        QTemporaryDir dir;
        // The parent folders do not exist, so the write cannot succeed.
        const QString path = dir.filePath("sub/none/a.txt");
        QVERIFY_THROWS_EXCEPTION(Error, GbkText::writeLines(path, {"x"}));
        // Nothing, partial or complete, is left at the path.
        QVERIFY(!QFile::exists(path));
    }
};

QTEST_GUILESS_MAIN(TestGbkTextFile)
#include "test_gbk_text_file.moc"
