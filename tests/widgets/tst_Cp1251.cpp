/*
 * Takes Windows-1251 text to UTF-8 and back, and checks the resulting bytes and the place reported
 * for the first character that the code page lacks.
 */
#include "widgets/Cp1251.h"

#include <QStringDecoder>
#include <QtTest>

using namespace prelvan;

class tst_Cp1251 : public QObject {
    Q_OBJECT
private slots:
    void everyByteRoundTrips()
    {
        std::string all;
        // The counter is an int because an unsigned char would wrap from 255 to 0 and the loop
        // would not end.
        for (int b = 0; b < 256; ++b)
            all += char(b);
        const QByteArray utf8 = cp1251ToUtf8(all);
        // The size is passed along because the text begins with a zero byte, where a plain C
        // string would stop.
        const Cp1251Text back = utf8ToCp1251(std::string_view(utf8.constData(), utf8.size()));
        QCOMPARE(back.bytes, all);
        QVERIFY(!back.firstUnmappable);
    }

    void cyrillicLettersAreTheCodePages()
    {
        const QByteArray utf8 = cp1251ToUtf8("\xC0\xFF\xA8\xB8\xB9"); // А я Ё ё №
        QCOMPARE(QString::fromUtf8(utf8), QStringLiteral("АяЁё№"));
    }

    void unmappableCharactersAreMarked_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("offset");
        QTest::newRow("CJK") << QStringLiteral("ab\u4E2Dc") << QByteArray("ab?c") << 2;
        // U+1F600 takes four bytes in UTF-8 and two units in UTF-16, yet must give a single '?'.
        QTest::newRow("outside the basic plane") << QStringLiteral("x\U0001F600y") << QByteArray("x?y") << 1;
        QTest::newRow("Latin accent") << QStringLiteral("\u00E9") << QByteArray("?") << 0;
    }
    void unmappableCharactersAreMarked()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QFETCH(int, offset);
        const QByteArray utf8 = text.toUtf8();
        const Cp1251Text result = utf8ToCp1251(std::string_view(utf8.constData(), utf8.size()));
        QCOMPARE(QByteArray::fromStdString(result.bytes), bytes);
        QVERIFY(result.firstUnmappable);
        QCOMPARE(int(*result.firstUnmappable), offset);
    }

    void brokenUtf8DoesNotCrash()
    {
        // Holds sequences cut short after E0, C3 and F0, and FF, which UTF-8 does not use. The
        // blanks also end the hex escapes.
        const std::string broken = "\xE0\x80 \xC3 \xF0\x9F\x98 \xFF end";
        const Cp1251Text result = utf8ToCp1251(broken);
        QVERIFY(result.firstUnmappable);
        QVERIFY(QByteArray::fromStdString(result.bytes).endsWith(" end"));
    }
};

QTEST_APPLESS_MAIN(tst_Cp1251)
#include "tst_Cp1251.moc"
