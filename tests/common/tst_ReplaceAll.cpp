/*
 * Checks replaceAll against a slow, plain model of its rule. restartFromTop plays the rule up to a
 * limit of steps, and eachOnceByFind gives the single pass from left to right that replaceAll
 * falls back to when the rule has no end or would take far too long. A table pins single cases
 * with their caret, random words compare many small cases with the model, and texts of millions of
 * characters show that the work ends. The last test stops a replacement through its cancel check.
 */
#include "common/ReplaceAll.h"

#include <QtTest>

#include <random>
#include <string>

using namespace prelvan;

namespace {

// The rule as stated: first occurrence in the whole text, replace, search again from the top.
struct Reference {
    // False when the step limit came first; `text` is then only a state on the way and is not to
    // be compared.
    bool ended = false;
    std::string text;
    std::size_t replacements = 0;
    // Offset just behind the last text put in, empty when nothing was replaced.
    std::optional<std::size_t> caret;
};

Reference restartFromTop(std::string text, const std::string& find, const std::string& replacement,
                         std::size_t maxSteps)
{
    Reference ref;
    // An empty search text would be found at offset 0 each time, so it counts as ended with
    // nothing replaced.
    if (find.empty()) {
        ref.ended = true;
        ref.text = text;
        return ref;
    }
    // There is one more search than replacements: with a limit of 300, the 301st search can still
    // find that the 300th replacement was the last.
    for (std::size_t step = 0; step <= maxSteps; ++step) {
        const std::size_t at = text.find(find);
        if (at == std::string::npos) {
            ref.ended = true;
            break;
        }
        if (step == maxSteps)
            break;
        text.replace(at, find.size(), replacement);
        ++ref.replacements;
        // `at` counts in the text as it stands now. Each replacement overwrites the caret, so the
        // last one made decides, even if an earlier one lies further right.
        ref.caret = at + replacement.size();
    }
    ref.text = text;
    return ref;
}

std::string eachOnceByFind(const std::string& text, const std::string& find, const std::string& replacement)
{
    std::string out;
    std::size_t from = 0;
    // The search goes on behind the occurrence in the original, so text put in is not searched
    // again and occurrences do not overlap. `find` must not be empty, or `from` would stop
    // advancing.
    for (std::size_t at; (at = text.find(find, from)) != std::string::npos; from = at + find.size())
        out.append(text, from, at - from).append(replacement);
    return out.append(text, from);
}

// Both lengths are inclusive, and the alphabet must not be empty, as its size less one is the
// upper bound. Few letters and short words make occurrences frequent.
std::string randomWord(std::mt19937& random, std::string_view alphabet, std::size_t minLength,
                       std::size_t maxLength)
{
    std::uniform_int_distribution<std::size_t> length(minLength, maxLength);
    std::uniform_int_distribution<std::size_t> letter(0, alphabet.size() - 1);
    std::string word(length(random), ' ');
    for (char& c : word)
        c = alphabet[letter(random)];
    return word;
}

QByteArray shown(const std::string& s)
{
    // CR LF shows as %0D%0A, so a failing case stays readable on one line.
    return QByteArray::fromStdString(s).toPercentEncoding("", "\r\n");
}

} // namespace

class tst_ReplaceAll : public QObject {
    Q_OBJECT
private slots:
    void replacesEveryOccurrence_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("find");
        QTest::addColumn<QByteArray>("replacement");
        QTest::addColumn<QByteArray>("expected");
        QTest::addColumn<int>("caret"); // -1: nothing replaced
        QTest::addColumn<bool>("singlePass");

        QTest::newRow("all occurrences over two lines")
            << QByteArray("X1 X2\r\nX3") << QByteArray("X") << QByteArray("Y") << QByteArray("Y1 Y2\r\nY3")
            << 8 << false;
        // aaaa becomes aaa, aa and then a: each replacement joins with the letters behind it.
        QTest::newRow("each search restarts at the top")
            << QByteArray("aaaa") << QByteArray("aa") << QByteArray("a") << QByteArray("a") << 1 << false;
        QTest::newRow("case differs: nothing replaced")
            << QByteArray("G01") << QByteArray("g") << QByteArray("x") << QByteArray("G01") << -1 << false;
        QTest::newRow("search text absent") << QByteArray("N10 G01") << QByteArray("M30") << QByteArray("")
                                            << QByteArray("N10 G01") << -1 << false;
        QTest::newRow("empty search text replaces nothing")
            << QByteArray("abc") << QByteArray("") << QByteArray("x") << QByteArray("abc") << -1 << false;
        QTest::newRow("search text longer than the text")
            << QByteArray("ab") << QByteArray("abc") << QByteArray("x") << QByteArray("ab") << -1 << false;
        QTest::newRow("occurrence inside a longer word")
            << QByteArray("G010 G01") << QByteArray("G01") << QByteArray("G1") << QByteArray("G10 G1") << 6
            << false;
        QTest::newRow("line break counts as two characters")
            << QByteArray("N1\r\nN2\r\nN3") << QByteArray("\r\nN") << QByteArray("|") << QByteArray("N1|2|3")
            << 5 << false;
        // Deleting the inner ab of aabb leaves ab, which goes as well.
        QTest::newRow("deletion joins the neighbours into new occurrences")
            << QByteArray("aabb") << QByteArray("ab") << QByteArray("") << QByteArray("") << 0 << false;
        // xaab becomes xab, then the new ab at offset 1 gives xb, with the caret at 1 + 1 = 2.
        QTest::newRow("replacement forms an occurrence with the text to its left")
            << QByteArray("xaab") << QByteArray("ab") << QByteArray("b") << QByteArray("xb") << 2 << false;
        // aab becomes aba with the caret at 3, then baa with the caret at 2; the later one counts.
        QTest::newRow("caret behind the last insertion, not the rightmost")
            << QByteArray("aab") << QByteArray("ab") << QByteArray("ba") << QByteArray("baa") << 2 << false;
        // Each replacement brings a new ab with it, so the rule has no end and the two original
        // occurrences are replaced once each.
        QTest::newRow("replacement containing the search text: each once")
            << QByteArray("abab") << QByteArray("ab") << QByteArray("xab") << QByteArray("xabxab") << 6
            << true;
        QTest::newRow("replacement equal to the search text: each once")
            << QByteArray("G1 G1") << QByteArray("G1") << QByteArray("G1") << QByteArray("G1 G1") << 5
            << true;
        // Only the aa at offset 0 is replaced; the third a is copied behind it, which gives aaba.
        QTest::newRow("overlapping originals replaced once, left to right")
            << QByteArray("aaa") << QByteArray("aa") << QByteArray("aab") << QByteArray("aaba") << 3 << true;
        // The replacement does not contain ab, yet the rule does not end: aab becomes abbaa, then
        // bbaabaa, and an ab is there again each time.
        QTest::newRow("replacements keep re-forming an occurrence")
            << QByteArray("aab") << QByteArray("ab") << QByteArray("bbaa") << QByteArray("abbaa") << 5
            << true;
        QTest::newRow("growing pair that keeps re-forming, three letters")
            << QByteArray("aaba") << QByteArray("aba") << QByteArray("baab") << QByteArray("abaab") << 5
            << true;
        // The pair alone does not bring on the single pass; with nothing to replace the rule ends
        // at once.
        QTest::newRow("containing pair, text without occurrence")
            << QByteArray("xyz") << QByteArray("ab") << QByteArray("abab") << QByteArray("xyz") << -1
            << false;
    }
    void replacesEveryOccurrence()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, find);
        QFETCH(QByteArray, replacement);
        QFETCH(QByteArray, expected);
        QFETCH(int, caret);
        QFETCH(bool, singlePass);

        const ReplaceOutcome outcome =
            replaceAll(text.toStdString(), find.toStdString(), replacement.toStdString());
        QCOMPARE(QByteArray::fromStdString(outcome.text), expected);
        QCOMPARE(outcome.caret.has_value() ? int(*outcome.caret) : -1, caret);
        // The caret column also says whether anything was replaced: -1 has to go with a count of
        // zero, and any other value with a count above it.
        QCOMPARE(outcome.replacements == 0, caret < 0);
        QCOMPARE(outcome.singlePass, singlePass);
    }

    // The one-pass computation must agree with the rule itself wherever the rule ends, and fall back
    // to replacing each original occurrence once wherever it does not.
    void agreesWithTheRestartRule_data()
    {
        QTest::addColumn<QByteArray>("alphabet");
        QTest::newRow("two letters") << QByteArray("ab");
        QTest::newRow("three letters") << QByteArray("abc");
        QTest::newRow("letters and a line break") << QByteArray("a\r\n");
    }
    void agreesWithTheRestartRule()
    {
        QFETCH(QByteArray, alphabet);
        // The seed is fixed, so a failing case comes back on the next run.
        std::mt19937 random(20240607u + unsigned(alphabet.size()));
        const std::string_view letters(alphabet.constData(), std::size_t(alphabet.size()));
        int ended = 0, notEnded = 0;
        for (int round = 0; round < 20000; ++round) {
            const std::string text = randomWord(random, letters, 0, 10);
            const std::string find = randomWord(random, letters, 1, 3);
            const std::string replacement = randomWord(random, letters, 0, 4);
            const ReplaceOutcome outcome = replaceAll(text, find, replacement);
            const QByteArray context = "text '" + shown(text) + "' find '" + shown(find) + "' replacement '" +
                                       shown(replacement) + "' got '" + shown(outcome.text) + "'";

            Reference ref = restartFromTop(text, find, replacement, 300);
            // 300 steps keep the endless cases cheap. The long run is made only where replaceAll
            // claims to have followed the rule to its end; if the model still has not ended after
            // it, the check of singlePass below fails.
            if (!ref.ended && !outcome.singlePass)
                ref = restartFromTop(text, find, replacement, 50000); // a long but finite run
            if (ref.ended) {
                ++ended;
                // On words this short the single pass is wrong wherever the rule ends, so text,
                // count and caret must all match the model.
                QVERIFY2(!outcome.singlePass, context.constData());
                QVERIFY2(outcome.text == ref.text, context.constData());
                QVERIFY2(outcome.replacements == ref.replacements, context.constData());
                QVERIFY2(outcome.caret == ref.caret, context.constData());
            } else {
                ++notEnded;
                QVERIFY2(outcome.singlePass, context.constData());
                QVERIFY2(outcome.text == eachOnceByFind(text, find, replacement), context.constData());
            }
        }
        // Both branches must have been exercised for the comparison to mean anything.
        QVERIFY(ended > 0);
        QVERIFY(notEnded > 0);
    }

    void eachOnceMatchesAPlainLeftToRightPass()
    {
        std::mt19937 random(7u);
        for (int round = 0; round < 5000; ++round) {
            const std::string text = randomWord(random, "ab", 0, 12);
            const std::string find = randomWord(random, "ab", 1, 3);
            const std::string replacement = randomWord(random, "ab", 0, 3);
            // Calls the single pass directly, so it is also tested on pairs for which replaceAll
            // would not choose it.
            QCOMPARE(replaceEachOnce(text, find, replacement).text, eachOnceByFind(text, find, replacement));
        }
    }

    // Sizes at which a rescan from the top per replacement would never finish within the test run.
    void longTextsEnd()
    {
        std::string program;
        for (int i = 0; i < 1000000; ++i)
            program += "X1 Y2\r\n";
        const ReplaceOutcome renamed = replaceAll(program, "X", "U");
        QCOMPARE(renamed.replacements, std::size_t(1000000));
        QCOMPARE(renamed.text.substr(0, 14), std::string("U1 Y2\r\nU1 Y2\r\n"));
        // The last line, X1 Y2 and its break, is 7 characters long, so its X is at size - 7 and
        // the caret one further.
        QCOMPARE(*renamed.caret, program.size() - 6);

        const ReplaceOutcome joined = replaceAll(program, "\r\n", "");
        // A million breaks of two characters each are gone.
        QCOMPARE(joined.text.size(), program.size() - 2000000);

        const ReplaceOutcome collapsed = replaceAll(std::string(2000000, 'a'), "aa", "a");
        QCOMPARE(collapsed.text, std::string("a"));
        // Each step shortens the text by one letter, so getting from 2000000 to 1 takes 1999999
        // steps.
        QCOMPARE(collapsed.replacements, std::size_t(1999999));

        // Deleting "ab" unwinds nested pairs all the way back to the start.
        const ReplaceOutcome unwound =
            replaceAll(std::string(1000000, 'a') + std::string(1000000, 'b'), "ab", "");
        QCOMPARE(unwound.text, std::string());

        // Would take about n*n/4 swaps; ends as the single pass instead.
        const std::string sorted = std::string(1000000, 'a') + std::string(1000000, 'b');
        const ReplaceOutcome swapped = replaceAll(sorted, "ab", "ba");
        QVERIFY(swapped.singlePass);
        // The sorted text holds just one ab, where the two halves meet, so the single pass swaps
        // only that pair.
        QCOMPARE(swapped.text, eachOnceByFind(sorted, "ab", "ba"));
    }

    // Each way the rule can go asks whether to stop as it works, and stops with nothing but
    // Cancelled.
    void aReplacementAskedToStopEnds_data()
    {
        QTest::addColumn<QByteArray>("find");
        QTest::addColumn<QByteArray>("replacement");
        QTest::newRow("shorter replacement") << QByteArray("X1") << QByteArray("X");
        QTest::newRow("longer replacement, counted first") << QByteArray("G1") << QByteArray("G01");
        // The replacement contains the search text, which leads to the single pass and its own
        // place for asking.
        QTest::newRow("endless rule, one pass") << QByteArray("G1") << QByteArray("G1G1");
    }
    void aReplacementAskedToStopEnds()
    {
        QFETCH(QByteArray, find);
        QFETCH(QByteArray, replacement);
        std::string program;
        for (int i = 0; i < 200000; ++i)
            program += "N1 G1 X1 Y2\r\n";
        int asked = 0;
        // Answering yes only the second time shows that the question is put again while the work
        // goes on; the count of 2 afterwards shows that the work ended with that answer.
        const CancelCheck stopOnSecond = [&] { return ++asked == 2; };
        QVERIFY_THROWS_EXCEPTION(
            Cancelled, replaceAll(program, find.toStdString(), replacement.toStdString(), 0, stopOnSecond));
        QCOMPARE(asked, 2);
    }
};

QTEST_APPLESS_MAIN(tst_ReplaceAll)
#include "tst_ReplaceAll.moc"
