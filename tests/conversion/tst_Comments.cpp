/*
 * Checks masking of comments on single lines, then a whole cycle in which a block's comments are
 * hidden, its words rewritten and the comments restored.
 */
#include "conversion/Comments.h"

#include "TestText.h"

using namespace prelvan;

class tst_Comments : public QObject {
    Q_OBJECT
private slots:
    void masks_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QByteArray>("masked");
        QTest::newRow("no comment") << QByteArray("G1X1)Y2") << QByteArray("G1X1)Y2");
        // Each byte of a comment, parentheses included, becomes "(", so the three bytes of (A)
        // give three and Y2 keeps its position.
        QTest::newRow("closed comment") << QByteArray("X1(A)Y2") << QByteArray("X1(((Y2");
        QTest::newRow("comment to the end of the line") << QByteArray("X1(A") << QByteArray("X1((");
        QTest::newRow("parenthesis inside a comment belongs to it")
            << QByteArray("X(A(B)Y2)") << QByteArray("X(((((Y2)");
        QTest::newRow("comments side by side") << QByteArray("(A)(B)X1") << QByteArray("((((((X1");
    }
    void masks()
    {
        QFETCH(QByteArray, line);
        QFETCH(QByteArray, masked);
        std::string text = str(line);
        maskComments(text);
        QCOMPARE_TEXT(text, str(masked));
    }

    // The words around the comments change length, words are appended; each comment comes back
    // in its place, one left open back at the end behind the appended words.
    void restoredAroundRewrittenWords()
    {
        std::string line = "G41X1(X0)(Y)Y2(A(B";
        // The closed comments leave one run of 4 + 3 masks; the open one is cut off, so the line
        // ends in Y2.
        const HiddenComments hidden(line);
        QCOMPARE_TEXT(line, "G41X1(((((((Y2");
        // Three bytes longer, the line now has its masks starting at 8, not 5.
        line.replace(4, 1, "1000");
        line.replace(line.size() - 1, 1, "2000");
        line += "I0J0";
        hidden.restore(line);
        QCOMPARE_TEXT(line, "G41X1000(X0)(Y)Y2000I0J0(A(B");
    }
};

QTEST_APPLESS_MAIN(tst_Comments)
#include "tst_Comments.moc"
