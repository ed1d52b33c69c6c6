/*
 * Checks how the number after a letter in an NC line is read, counted and written back. A read
 * leaves the number's place in ConversionState as ValuePos and ValueCode, and a later write
 * replaces what stands at that place, so the two calls belong together on an unchanged line.
 * Reading has a general route and a shorter one for plain words, and writing takes either a double
 * or a value counted in ten-thousandths; the tests hold each pair of routes to the same result.
 * Further cases cover the ten-character limit on written numbers, the report of digits lost to it,
 * and the place where a missing word is to be inserted.
 */
#include "NumberGrammar.h"
#include "TestText.h"
#include "conversion/ConversionError.h"
#include "conversion/NcWord.h"
#include "conversion/internal/NumberScan.h"

#include <QtTest>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

using namespace prelvan;

// The _data slots supply the rows for the slots they are named after. Slots named like a function
// under test call that function with the prelvan:: prefix, since the plain name would mean the
// slot.
class tst_NcWord : public QObject {
    Q_OBJECT
private slots:
    // ValuePos is the 1-based position just after the letter, and ValueCode is one more than the
    // number of characters that belong to the value. In G1X10.5Y3 the X is character 3, so the
    // value starts at 4, and its four characters give 5. The text is filled with blanks to ten
    // characters, the usual window, and is longer only where the number runs past that window.
    void ExtractWordValue_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<char>("letter");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("pos");
        QTest::addColumn<int>("code");
        QTest::newRow("words written together")
            << QByteArray("G1X10.5Y3") << 'X' << QByteArray("10.5      ") << 4 << 5;
        QTest::newRow("letter is last character")
            << QByteArray("G1X") << 'X' << QByteArray("          ") << 4 << 1;
        QTest::newRow("empty line") << QByteArray("") << 'X' << QByteArray("          ") << 1 << 1;
        QTest::newRow("blank between letter and number")
            << QByteArray("X 10 ") << 'X' << QByteArray(" 10       ") << 2 << 4;
        // An absent letter acts as if it stood before the line, so reading starts at position 1. G
        // stops it at once here; in the next row the leading 12 is read as the value although no X
        // precedes it. A caller therefore cannot tell from the text alone that the letter was
        // found.
        QTest::newRow("absent letter, line starts with a letter")
            << QByteArray("G1Y2") << 'X' << QByteArray("          ") << 1 << 1;
        QTest::newRow("absent letter, line starts with digits")
            << QByteArray("12G1") << 'X' << QByteArray("12        ") << 1 << 3;
        QTest::newRow("exactly ten characters")
            << QByteArray("X-1234.5678Y1") << 'X' << QByteArray("-1234.5678") << 2 << 11;
        QTest::newRow("ten characters at end of line")
            << QByteArray("X-1234.5678") << 'X' << QByteArray("-1234.5678") << 2 << 11;
        QTest::newRow("first occurrence wins")
            << QByteArray("X1X2") << 'X' << QByteArray("1         ") << 2 << 2;
        QTest::newRow("no case folding") << QByteArray("x5X7") << 'X' << QByteArray("7         ") << 4 << 2;
        QTest::newRow("blank then no number")
            << QByteArray("X Y") << 'X' << QByteArray("          ") << 2 << 2;
        // Blanks that run to the end of the line count one character beyond it: two blanks follow
        // X, yet the code is 4 and not 3. Whoever uses the place to delete must therefore allow
        // for a count that passes the end.
        QTest::newRow("only blanks to the end")
            << QByteArray("X  ") << 'X' << QByteArray("   ") + QByteArray(7, ' ') << 2 << 4;
        QTest::newRow("lone sign") << QByteArray("X-Y1") << 'X' << QByteArray("-         ") << 2 << 2;
        // Ten characters would stop right after the E and leave the 5 behind. The read goes on to
        // the end of the number, so the text has eleven characters and the code is 12.
        QTest::newRow("window ends after the exponent mark")
            << QByteArray("X123456789E5") << 'X' << QByteArray("123456789E5") << 2 << 12;
        QTest::newRow("window ends after the exponent sign")
            << QByteArray("X12345678E-3Y1") << 'X' << QByteArray("12345678E-3") << 2 << 12;
        QTest::newRow("window ends after a lone sign")
            << QByteArray("X         -5Y1") << 'X' << QByteArray("         -5") << 2 << 12;
        // Ten blanks fill the window before a digit is seen, so the read goes on past it and takes
        // the 1 as well.
        QTest::newRow("window holds only blanks")
            << QByteArray("Y          1") << 'Y' << QByteArray("          1") << 2 << 12;
        QTest::newRow("blanks past the window to the end of the line")
            << QByteArray("X            ") << 'X' << QByteArray(13, ' ') << 2 << 14;
        // Without a digit after the mark there is nothing to go on for, so the text ends at the
        // window with the E still in it.
        QTest::newRow("exponent mark ends the window, no digit after it")
            << QByteArray("X123456789EY") << 'X' << QByteArray("123456789E") << 2 << 11;
        QTest::newRow("long number read to its end")
            << QByteArray("X123456789012.5Y1") << 'X' << QByteArray("123456789012.5") << 2 << 15;
        QTest::newRow("long number at end of line")
            << QByteArray("X12345678901") << 'X' << QByteArray("12345678901") << 2 << 12;
    }
    void ExtractWordValue()
    {
        QFETCH(QByteArray, line);
        QFETCH(char, letter);
        QFETCH(QByteArray, text);
        QFETCH(int, pos);
        QFETCH(int, code);
        ConversionState s;
        // The text is the return value, while the place comes back through the state.
        QCOMPARE_TEXT(prelvan::ExtractWordValue(str(line), letter, s), str(text));
        QCOMPARE(s.ValuePos, pos);
        QCOMPARE(s.ValueCode, code);
    }

    // The read that also gives the word's number: the same place and text as ExtractWordValue, and
    // the number the readers would find in that text, on either route.
    void readWordValue_data()
    {
        // Calling the other data slot first adds its columns and all its rows, so both readers are
        // held to the same table. The rows below add to it and must keep its column order.
        ExtractWordValue_data();
        QTest::newRow("nine digits then a letter")
            << QByteArray("X-12345678Y1") << 'X' << QByteArray("-12345678 ") << 2 << 10;
        QTest::newRow("point without digits")
            << QByteArray("X-.Y1") << 'X' << QByteArray("-.        ") << 2 << 3;
        QTest::newRow("zeros at both ends")
            << QByteArray("X007.500Y") << 'X' << QByteArray("007.500   ") << 2 << 8;
        // The read stops before the second point, so the code is 4 and the .3 stays outside the
        // value.
        QTest::newRow("second point ends the number")
            << QByteArray("X1.2.3") << 'X' << QByteArray("1.2       ") << 2 << 4;
        QTest::newRow("exponent read by the grammar")
            << QByteArray("X1.5E2Y") << 'X' << QByteArray("1.5E2     ") << 2 << 6;
        QTest::newRow("sixteen digits read to their end")
            << QByteArray("X1234567890123456") << 'X' << QByteArray("1234567890123456") << 2 << 17;
        QTest::newRow("many zeros after a digit")
            << QByteArray("X100000000000000000000Y") << 'X' << QByteArray("100000000000000000000") << 2 << 22;
    }
    void readWordValue()
    {
        QFETCH(QByteArray, line);
        QFETCH(char, letter);
        QFETCH(QByteArray, text);
        QFETCH(int, pos);
        QFETCH(int, code);
        ConversionState s;
        // The buffer starts with old text to show that a read replaces it completely, also when
        // the new text is shorter.
        std::string buffer = "left from an earlier word";
        ValueRead read;
        prelvan::readWordValue(str(line), letter, s, buffer, read);
        QCOMPARE_TEXT(buffer, str(text));
        // The buffer keeps the filling blanks, but the text in the read result ends at its last
        // character that is not a blank.
        QCOMPARE_TEXT(std::string(read.text), std::string(trimTrailingBlanks(str(text))));
        QCOMPARE(s.ValuePos, pos);
        QCOMPARE(s.ValueCode, code);
        // The number found during the read must be the one a separate reading of the finished text
        // gives. Where that gives none, the read must not report one either.
        const std::optional<ShortDecimal> expected = valueRead(str(text)).number;
        QCOMPARE(read.number.has_value(), expected.has_value());
        if (expected)
            compareDecimals(*read.number, *expected);
    }

    // The common word counted straight from the line gives what reading its text and counting that
    // gives, for the scalings the conversions use, and leaves the same place of the number; random
    // words of digits, points, signs, blanks, exponent marks and letters, with origins of every kind.
    void plainWordCountsAsItsText()
    {
        const Scaling scalings[] = {{-3, false, 1}, {3, true, -1}, {3, true, 0}, {3, false, -1}};
        // Adding 0.1 and 0.2 gives a double slightly above the one nearest to 0.3, so that origin
        // has no short decimal form. The value 1e14 tests sums with many digits before the point.
        const double origins[] = {0.0, 12.5, -0.001, 123456.789, 0.1 + 0.2, 1e14, -7.0};
        // The fixed seed makes each run test the same words, since the standard defines the output
        // of mt19937, so a failure can be repeated.
        std::mt19937 random(5);
        // Digits take 23 of the 33 places, so many words are plain numbers while signs, points,
        // blanks and letters still break up the rest.
        const std::string_view alphabet = "01234567890123456789000..-+  EYeF";
        int counted = 0;
        for (int round = 0; round < 20000; ++round) {
            std::string line = "X";
            const int length = static_cast<int>(random() % 16);
            for (int k = 0; k < length; ++k)
                line += alphabet[random() % alphabet.size()];
            const Scaling& scaling = scalings[random() % std::size(scalings)];
            const double origin = origins[random() % std::size(origins)];
            ConversionState fast;
            PlainDigits plain;
            // The short route refuses words it does not handle. Those are skipped, as there is
            // nothing to compare with the general route.
            if (!readPlainWordAt(line, 0, fast, plain))
                continue;
            ConversionState general;
            std::string text;
            ValueRead read;
            readWordValueAt(line, 0, general, text, read);
            QCOMPARE(fast.ValuePos, general.ValuePos);
            QCOMPARE(fast.ValueCode, general.ValueCode);
            // The bits are compared because QCOMPARE on doubles allows a small relative
            // difference, and because a negative zero equals a positive one by value.
            QCOMPARE(std::bit_cast<uint64_t>(readValueText(plain)),
                     std::bit_cast<uint64_t>(readValueText(read)));
            CountedValue sum;
            if (!readScaled(plain, scaling, origin, sum))
                continue; // the reading takes its other routes
            ++counted;
            const CountedValue expected = readScaled(read, scaling, origin);
            // Whenever the short route has counted a sum, the general one must have counted it
            // too; without its decimal the next comparison would have nothing to read.
            QVERIFY2(expected.tenThousandths, line.c_str());
            QCOMPARE(*sum.tenThousandths, *expected.tenThousandths);
            QCOMPARE(std::bit_cast<uint64_t>(sum.value), std::bit_cast<uint64_t>(expected.value));
            if (QTest::currentTestFailed())
                return;
        }
        // Without this floor the test would still pass if the short route refused nearly every
        // word, and would then prove nothing.
        QVERIFY(counted > 5000); // the words are common enough to test the count at all
    }

    // A value written from the decimal it was counted in comes out as written from its double.
    void countedValuesWriteAsTheirDouble_data()
    {
        // The column holds the value times 10000: 12345 stands for 1.2345 and -282590 for -28.259.
        // The tie row, -1.2355, lies halfway between two values of three decimals.
        QTest::addColumn<qint64>("tenThousandths");
        QTest::newRow("zero") << qint64(0);
        QTest::newRow("whole") << qint64(120000);
        QTest::newRow("negative whole") << qint64(-50000);
        QTest::newRow("three decimals") << qint64(-282590);
        QTest::newRow("fourth decimal") << qint64(12345);
        QTest::newRow("tie at the third decimal") << qint64(-12355);
        QTest::newRow("fills ten characters") << qint64(-99999999990);
        QTest::newRow("one character too long") << qint64(-999999999990);
        QTest::newRow("at the twelve-digit limit") << qint64(999999999990);
        QTest::newRow("beyond the twelve-digit limit") << qint64(1000000000010);
        QTest::newRow("whole beyond ten characters") << qint64(123456789010000);
        QTest::newRow("near the fifteen-digit limit") << qint64(-999999999999990);
    }
    void countedValuesWriteAsTheirDouble()
    {
        QFETCH(qint64, tenThousandths);
        const double value = tenThousandths == 0 ? 0.0 : static_cast<double>(tenThousandths) / 10000.0;
        // The same value goes in twice, once with its decimal and once as a bare double, which
        // selects the other overload of the writers.
        const CountedValue counted{value, tenThousandths};
        ConversionState s;
        // Position 2 and code 3 cover the two characters 12 of X12Y3, so Y3 has to follow the new
        // number in both lines.
        s.ValuePos = 2;
        s.ValueCode = 3;
        for (const bool fixed : {false, true}) {
            std::string fromDecimal = "X12Y3";
            std::string fromDouble = fromDecimal;
            const auto cutA = fixed ? ReplaceWordValueFixed(fromDecimal, counted, s)
                                    : ReplaceWordValue(fromDecimal, counted, s);
            const auto cutB =
                fixed ? ReplaceWordValueFixed(fromDouble, value, s) : ReplaceWordValue(fromDouble, value, s);
            QCOMPARE_TEXT(fromDecimal, fromDouble);
            // Both routes must also agree on whether digits were cut, and on the full text before
            // the cut.
            QCOMPARE(cutA.has_value(), cutB.has_value());
            if (cutA)
                QCOMPARE_TEXT(cutA->full, cutB->full);
        }
    }

    void formats_data()
    {
        // The general form has no point on whole numbers and turns to an exponent below 0.0001 and
        // from 1E15 upwards. The fixed form rounds to three decimals, drops trailing zeros but
        // keeps the point, except for zero itself, which is a bare 0. Both are cut to ten
        // characters.
        QTest::addColumn<double>("value");
        QTest::addColumn<QByteArray>("general");
        QTest::addColumn<QByteArray>("fixed");
        // The two columns are what ReplaceWordValue and ReplaceWordValueFixed write.
        QTest::newRow("0") << 0.0 << QByteArray("0") << QByteArray("0");
        QTest::newRow("100") << 100.0 << QByteArray("100") << QByteArray("100.");
        QTest::newRow("10.5") << 10.5 << QByteArray("10.5") << QByteArray("10.5");
        QTest::newRow("12.3456") << 12.3456 << QByteArray("12.3456") << QByteArray("12.346");
        // Rounding to three decimals leaves zero, and the minus sign goes with it. The point
        // stays, because the value was not zero before rounding.
        QTest::newRow("-0.0004") << -0.0004 << QByteArray("-0.0004") << QByteArray("0.");
        QTest::newRow("0.00002") << 0.00002 << QByteArray("2E-5") << QByteArray("0.");
        QTest::newRow("1234567.8912") << 1234567.8912 << QByteArray("1234567.89") << QByteArray("1234567.89");
        QTest::newRow("negative zero") << -0.0 << QByteArray("0") << QByteArray("0");
        QTest::newRow("fixed half rounds up") << 0.0005 << QByteArray("0.0005") << QByteArray("0.001");
        QTest::newRow("fixed negative half away from zero")
            << -0.0005 << QByteArray("-0.0005") << QByteArray("-0.001");
        QTest::newRow("fixed half after 12 digits") << 2.0005 << QByteArray("2.0005") << QByteArray("2.001");
        // The fixed form rounds to 12 significant digits before it rounds to three decimals. That
        // first step makes 1.00049999999999 into 1.0005, and the second makes it 1.001; a single
        // rounding would give 1.
        QTest::newRow("fixed 12 digits first")
            << 1.00049999999999 << QByteArray("1.00049999") << QByteArray("1.001");
        // The double nearest to 1.0005 lies slightly below it, so rounding the binary value
        // directly would give 1. The step through 12 digits restores the half, which then rounds
        // up.
        QTest::newRow("fixed half just below in binary")
            << 1.0005 << QByteArray("1.0005") << QByteArray("1.001");
        QTest::newRow("smallest fixed magnitude") << 0.0001 << QByteArray("0.0001") << QByteArray("0.");
        QTest::newRow("rounds up to fixed range")
            << 0.000099999999999999995 << QByteArray("0.0001") << QByteArray("0.");
        // The general form keeps all fifteen nines until the cut. The fixed form first rounds to
        // 12 digits, which carries to 1E15, so the cut leaves a one and nine zeros.
        QTest::newRow("below 1E15 fixed")
            << 999999999999999.0 << QByteArray("9999999999") << QByteArray("1000000000");
        QTest::newRow("1E15 scientific") << 1e15 << QByteArray("1E15") << QByteArray("1000000000");
        QTest::newRow("scientific with fraction")
            << -1.5e20 << QByteArray("-1.5E20") << QByteArray("-150000000");
        // The sign takes one of the ten characters, so the last digit no longer fits. The positive
        // number below fits exactly and loses only its point.
        QTest::newRow("ten integer digits negative loses last")
            << -1234567890.0 << QByteArray("-123456789") << QByteArray("-123456789");
        QTest::newRow("ten-digit whole number loses point")
            << 1234567890.0 << QByteArray("1234567890") << QByteArray("1234567890");
        QTest::newRow("fixed rounding carries") << 9.9995 << QByteArray("9.9995") << QByteArray("10.");
        QTest::newRow("subnormal") << 5e-324 << QByteArray("4.94065645") << QByteArray("0.");
    }
    void formats()
    {
        QFETCH(double, value);
        QFETCH(QByteArray, general);
        QFETCH(QByteArray, fixed);
        ConversionState s;
        // Position 2 with code 1 means an empty value right after the X, so the number is appended
        // and nothing is deleted.
        s.ValuePos = 2;
        s.ValueCode = 1;
        std::string line = "X";
        ReplaceWordValue(line, value, s);
        QCOMPARE_TEXT(line, str("X" + general));
        std::string fixedLine(1, 'X');
        ReplaceWordValueFixed(fixedLine, value, s);
        QCOMPARE_TEXT(fixedLine, str("X" + fixed));
    }

    void replaceAtPlaceOfLastRead_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<char>("letter");
        QTest::addColumn<double>("value");
        QTest::addColumn<QByteArray>("general");
        QTest::addColumn<QByteArray>("fixed");
        QTest::newRow("word in the middle")
            << QByteArray("G1X10.5Y3") << 'X' << 7.0 << QByteArray("G1X7Y3") << QByteArray("G1X7.Y3");
        QTest::newRow("letter at end appends")
            << QByteArray("G1X") << 'X' << 2.5 << QByteArray("G1X2.5") << QByteArray("G1X2.5");
        // The blank between the letter and the number belongs to the value and goes with it, while
        // the blank after the number is not counted and stays.
        QTest::newRow("blank removed with the digits")
            << QByteArray("X 10 Y1") << 'X' << 3.0 << QByteArray("X3 Y1") << QByteArray("X3. Y1");
        QTest::newRow("ten characters replaced")
            << QByteArray("X-1234.5678Y1") << 'X' << 1.0 << QByteArray("X1Y1") << QByteArray("X1.Y1");
        // Deleting only ten characters would leave 12.5 behind the new number, and X112.5 would be
        // read as a different position.
        QTest::newRow("long number replaced to its end")
            << QByteArray("X123456789012.5Y1") << 'X' << 1.0 << QByteArray("X1Y1") << QByteArray("X1.Y1");
        // Nine zeros and the E fill the window. If the 1 after them stayed, the line would read
        // I01J0, so a zero would have turned into a one.
        QTest::newRow("number running on after its exponent mark replaced whole")
            << QByteArray("I000000000E1J0") << 'I' << 0.0 << QByteArray("I0J0") << QByteArray("I0J0");
        QTest::newRow("only first occurrence")
            << QByteArray("X1X2") << 'X' << 5.0 << QByteArray("X5X2") << QByteArray("X5.X2");
        QTest::newRow("bare letter keeps following word")
            << QByteArray("IJ3") << 'I' << 4.0 << QByteArray("I4J3") << QByteArray("I4.J3");
    }
    void replaceAtPlaceOfLastRead()
    {
        QFETCH(QByteArray, line);
        QFETCH(char, letter);
        QFETCH(double, value);
        QFETCH(QByteArray, general);
        QFETCH(QByteArray, fixed);
        ConversionState s;
        std::string l = str(line);
        prelvan::ExtractWordValue(l, letter, s);
        ReplaceWordValue(l, value, s);
        QCOMPARE_TEXT(l, str(general));
        // The first write changed the line, and a place is good only for the line it was read
        // from. The line is restored and read again before the fixed form is written.
        l = str(line);
        prelvan::ExtractWordValue(l, letter, s);
        ReplaceWordValueFixed(l, value, s);
        QCOMPARE_TEXT(l, str(fixed));
    }

    // The state can hold a place that does not fit the line, and the write has to stay within its
    // four characters. Position 3 with code 11 asks for ten characters to go, but only C and D are
    // there.
    void replaceClampsPositions_data()
    {
        QTest::addColumn<int>("pos");
        QTest::addColumn<int>("code");
        QTest::addColumn<QByteArray>("result");
        QTest::newRow("count reaching past end") << 3 << 11 << QByteArray("AB7");
        QTest::newRow("position past end appends") << 9 << 4 << QByteArray("ABCD7");
        QTest::newRow("position just after end appends") << 5 << 3 << QByteArray("ABCD7");
        // A position before the line deletes nothing, although code 3 alone would mean two
        // characters. The number is put in front of the whole line.
        QTest::newRow("position below 1 inserts at start") << 0 << 3 << QByteArray("7ABCD");
        QTest::newRow("negative code deletes nothing") << 2 << -5 << QByteArray("A7BCD");
        // The smallest and largest int would overflow if simply added or reduced by one, so the
        // limits have to be applied without such a step.
        QTest::newRow("extreme values")
            << std::numeric_limits<int>::min() << std::numeric_limits<int>::max() << QByteArray("7ABCD");
    }
    void replaceClampsPositions()
    {
        QFETCH(int, pos);
        QFETCH(int, code);
        QFETCH(QByteArray, result);
        ConversionState s;
        s.ValuePos = pos;
        s.ValueCode = code;
        std::string line = "ABCD";
        ReplaceWordValue(line, 7.0, s);
        QCOMPARE_TEXT(line, str(result));
    }

    // A number written over a longer or shorter one keeps the rest of the line as it was, also when
    // the line has to grow beyond the room it had.
    void replaceKeepsTheRestOfTheLine_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<int>("pos");
        QTest::addColumn<int>("code");
        QTest::addColumn<double>("value");
        QTest::addColumn<QByteArray>("result");
        QTest::newRow("grows") << QByteArray("X12345Y678F9") << 2 << 6 << 12.345
                               << QByteArray("X12.345Y678F9");
        QTest::newRow("shrinks") << QByteArray("X12.345Y678F9") << 2 << 7 << 5.0 << QByteArray("X5Y678F9");
        QTest::newRow("same length") << QByteArray("X123Y4") << 2 << 4 << 456.0 << QByteArray("X456Y4");
        QTest::newRow("grows from nothing") << QByteArray("XY4") << 2 << 1 << -1.5 << QByteArray("X-1.5Y4");
        QTest::newRow("count past the end, grows")
            << QByteArray("AB1") << 3 << 5 << 12.5 << QByteArray("AB12.5");
        // The line has 15 characters, which is what std::string holds inside the object in some
        // common libraries. The result has 24, so the string has to move to new memory while its
        // tail is shifted.
        QTest::newRow("grows out of its room") << QByteArray("N1G1X1Y22222222") << 6 << 2 << -1234.5678
                                               << QByteArray("N1G1X-1234.5678Y22222222");
        QTest::newRow("cut to ten") << QByteArray("X1Y2") << 2 << 2 << 1234567.8912
                                    << QByteArray("X1234567.89Y2");
    }
    void replaceKeepsTheRestOfTheLine()
    {
        QFETCH(QByteArray, line);
        QFETCH(int, pos);
        QFETCH(int, code);
        QFETCH(double, value);
        QFETCH(QByteArray, result);
        ConversionState s;
        s.ValuePos = pos;
        s.ValueCode = code;
        std::string l = str(line);
        ReplaceWordValue(l, value, s);
        QCOMPARE_TEXT(l, str(result));
    }

    // A line with room after it has its tail moved in one block, one without in the moves of the
    // length at hand: the same line either way, ended where it ends, whatever the tail's length
    // (around the block's) and whether the number grows, shrinks or keeps its length.
    void replaceIsTheSameWithRoomOrWithout()
    {
        const double values[] = {12.345, 5.0, 456.0, -0.001, 1234567.8912};
        // Each tail length is combined with numbers of several lengths, the empty one included, so
        // the tail moves left, moves right or stays where it is.
        for (std::size_t tail = 0; tail <= 70; ++tail) {
            for (const char* number : {"123", "12.345", "", "9999999"}) {
                std::string line = std::string("N1G1X") + number + "Y" + std::string(tail, 'Z');
                for (const double value : values) {
                    for (const bool fixed : {false, true}) {
                        std::string tight = line;
                        // The room is set on each copy after copying, since a copied string need
                        // not keep the capacity of its source.
                        tight.shrink_to_fit();
                        std::string roomy = line;
                        roomy.reserve(256);
                        ConversionState s;
                        for (std::string* l : {&tight, &roomy}) {
                            // The place is read anew for each string, because the write before it
                            // was made to a different one.
                            prelvan::ExtractWordValue(*l, 'X', s);
                            if (fixed)
                                ReplaceWordValueFixed(*l, value, s);
                            else
                                ReplaceWordValue(*l, value, s);
                        }
                        QCOMPARE_TEXT(roomy, tight);
                        // A move in one block may write beyond the new end of the line. The
                        // terminator must still stand at size(), and the equal strlen shows that
                        // no zero byte got into the text.
                        QCOMPARE(roomy.c_str()[roomy.size()], '\0');
                        QCOMPARE(std::strlen(roomy.c_str()), roomy.size());
                    }
                }
            }
        }
    }

    // What the ten-character cut takes is reported only when it takes digits; empty texts: none.
    void cutsThatLoseDigits_data()
    {
        // The full columns hold the text before the cut and the written columns what is left in
        // the line. An empty full text means that no report is expected.
        QTest::addColumn<double>("value");
        QTest::addColumn<QByteArray>("generalFull");
        QTest::addColumn<QByteArray>("generalWritten");
        QTest::addColumn<QByteArray>("fixedFull");
        QTest::addColumn<QByteArray>("fixedWritten");
        QTest::newRow("fraction cut")
            << 1234567.8912 << QByteArray("1234567.8912") << QByteArray("1234567.89")
            << QByteArray("1234567.891") << QByteArray("1234567.89");
        QTest::newRow("fits") << 12345.678 << QByteArray() << QByteArray() << QByteArray() << QByteArray();
        QTest::newRow("fixed text loses only zeros")
            << 12345678.9 << QByteArray() << QByteArray() << QByteArray() << QByteArray();
        // The fixed text 1234567890. has eleven characters, and only its point is cut, so the
        // value is unchanged and nothing is reported.
        QTest::newRow("only the point cut")
            << 1234567890.0 << QByteArray() << QByteArray() << QByteArray() << QByteArray();
        QTest::newRow("negative ten digits")
            << -1234567890.0 << QByteArray("-1234567890") << QByteArray("-123456789")
            << QByteArray("-1234567890.") << QByteArray("-123456789");
        // The general form is the short 1E20. In the fixed form the zeros that are cut stand
        // before the point, so losing them changes the size of the number and is reported.
        QTest::newRow("scientific fits, fixed does not")
            << 1e20 << QByteArray() << QByteArray() << QByteArray("100000000000000000000.")
            << QByteArray("1000000000");
        // Rounding to three decimals also takes the digits of 0.00002, but that is no cut at ten
        // characters, so it gives no report.
        QTest::newRow("rounds to zero")
            << 0.00002 << QByteArray() << QByteArray() << QByteArray() << QByteArray();
    }
    void cutsThatLoseDigits()
    {
        QFETCH(double, value);
        QFETCH(QByteArray, generalFull);
        QFETCH(QByteArray, generalWritten);
        QFETCH(QByteArray, fixedFull);
        QFETCH(QByteArray, fixedWritten);
        ConversionState s;
        // Position 1 with code 1 on an empty line makes the written number the whole line. The
        // line is emptied again before the second write, so the same place still fits.
        s.ValuePos = 1;
        s.ValueCode = 1;
        std::string line;
        const auto general = ReplaceWordValue(line, value, s);
        QCOMPARE(general.has_value(), !generalFull.isEmpty());
        if (general) {
            QCOMPARE_TEXT(general->full, str(generalFull));
            QCOMPARE_TEXT(general->written, str(generalWritten));
            QCOMPARE_TEXT(line, str(generalWritten));
        }
        line.clear();
        const auto fixed = ReplaceWordValueFixed(line, value, s);
        QCOMPARE(fixed.has_value(), !fixedFull.isEmpty());
        if (fixed) {
            QCOMPARE_TEXT(fixed->full, str(fixedFull));
            QCOMPARE_TEXT(fixed->written, str(fixedWritten));
            QCOMPARE_TEXT(line, str(fixedWritten));
        }
    }

    // The result is the 1-based position before which the new word goes. Each letter has followers
    // in order of preference, and the first of these found in the line decides, not the one
    // furthest left: for X in G1F200Y5 the Y at 7 wins over the F at 3. With no follower present
    // the word goes to the end, one past the length.
    void FindWordInsertPos_data()
    {
        QTest::addColumn<char>("letter");
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<int>("pos");
        QTest::newRow("X prefers Y over earlier F") << 'X' << QByteArray("G1F200Y5") << 7;
        QTest::newRow("X before I") << 'X' << QByteArray("G3I-5J0") << 3;
        QTest::newRow("X with none of its letters") << 'X' << QByteArray("G41") << 4;
        QTest::newRow("Y ignores X") << 'Y' << QByteArray("X1F2") << 3;
        QTest::newRow("I prefers J over M") << 'I' << QByteArray("M3J1") << 3;
        QTest::newRow("J before M") << 'J' << QByteArray("G1M30") << 3;
        QTest::newRow("J ignores I") << 'J' << QByteArray("G1I5") << 5;
        QTest::newRow("other letter appends") << 'Z' << QByteArray("G1F2") << 5;
        QTest::newRow("first occurrence") << 'J' << QByteArray("F1F2") << 1;
        // With nothing to search, one past the length is 1, which is also the start of the line.
        QTest::newRow("empty line") << 'X' << QByteArray("") << 1;
    }
    void FindWordInsertPos()
    {
        QFETCH(char, letter);
        QFETCH(QByteArray, line);
        QFETCH(int, pos);
        QCOMPARE(prelvan::FindWordInsertPos(letter, str(line)), pos);
    }
};

QTEST_APPLESS_MAIN(tst_NcWord)
#include "tst_NcWord.moc"
