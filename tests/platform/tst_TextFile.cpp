/*
 * Checks that line-break normalization turns CR, LF and CR LF alike into CR LF, and that bytes
 * written to a file are read back unchanged. Reading a file that does not exist and writing into a
 * folder that does not exist must both fail with an error holding the path.
 */
#include "platform/TextFile.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace prelvan;

class tst_TextFile : public QObject {
    Q_OBJECT
private slots:
    void normalizesEveryBreakToCrLf_data()
    {
        QTest::addColumn<QByteArray>("in");
        QTest::addColumn<QByteArray>("out");
        QTest::newRow("CR LF stays") << QByteArray("A\r\nB") << QByteArray("A\r\nB");
        QTest::newRow("lone LF") << QByteArray("A\nB\n") << QByteArray("A\r\nB\r\n");
        QTest::newRow("lone CR") << QByteArray("A\rB") << QByteArray("A\r\nB");
        // Just the order CR LF makes one break: LF CR is two, and in CR CR LF the first CR stands
        // alone while the second pairs with the LF.
        QTest::newRow("LF CR is two") << QByteArray("A\n\rB") << QByteArray("A\r\n\r\nB");
        QTest::newRow("CR CR LF") << QByteArray("\r\r\n") << QByteArray("\r\n\r\n");
    }
    void normalizesEveryBreakToCrLf()
    {
        QFETCH(QByteArray, in);
        QFETCH(QByteArray, out);
        QCOMPARE(QByteArray::fromStdString(normalizeLineBreaks(std::string_view(in.constData(), in.size()))),
                 out);
    }

    void writeThenReadBack()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("a.nc");
        // The explicit length keeps the zero byte: N, 1, CR, LF, 0x00 and 0xFF are 6 bytes, where
        // a plain C string would end after 4.
        const std::string bytes("N1\r\n\x00\xFF", 6);
        QVERIFY(writeBytes(path, bytes).ok);
        std::string back;
        QVERIFY(readBytes(path, back).ok);
        QCOMPARE(back, bytes);
    }

    void failuresNameTheFile()
    {
        QTemporaryDir dir;
        std::string bytes;
        const FileResult read = readBytes(dir.filePath("none.nc"), bytes);
        QVERIFY(!read.ok);
        QVERIFY(read.error.contains(dir.filePath("none.nc")));
        const FileResult written = writeBytes(dir.filePath("no/such/folder/a.nc"), "x");
        QVERIFY(!written.ok);
        QVERIFY(written.error.contains("no/such/folder/a.nc"));
    }
};

QTEST_APPLESS_MAIN(tst_TextFile)
#include "tst_TextFile.moc"
