#include "widgets/DesignFont.h"
#include "widgets/FontChoice.h"

#include <QFontDialog>
#include <QFontInfo>
#include <QtTest>

using prelvan::fontAfterFontDialog;
using prelvan::fontForFontDialog;

class tst_FontChoice : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { prelvan::installFontSubstitutes(); }

    // The editor's font names a face that may be missing and is sized in pixels. The dialog,
    // seeded from it, must show that very font: same face, plain, same size; and taking that
    // choice leaves the editor's font exactly as it was.
    void dialogShowsTheEditorFontAndOkKeepsIt()
    {
        const QFont editor = prelvan::designFont(QStringLiteral("MS Sans Serif"), 13);
        QFontDialog dialog(fontForFontDialog(editor)); // never shown
        const QFont shown = dialog.currentFont();
        QCOMPARE(QFontInfo(shown).family(), QFontInfo(editor).family());
        QVERIFY(!shown.bold());
        QVERIFY(!shown.italic());
        QVERIFY(qAbs(shown.pointSizeF() - QFontInfo(editor).pointSizeF()) < 0.5);
        const QFont after = fontAfterFontDialog(editor, shown);
        QCOMPARE(after, editor);
    }

    void aRealChoiceIsTaken_data()
    {
        QTest::addColumn<int>("change");
        QTest::newRow("bigger") << 0;
        QTest::newRow("bold") << 1;
        QTest::newRow("italic") << 2;
        QTest::newRow("underlined") << 3;
        QTest::newRow("another face") << 4;
    }
    void aRealChoiceIsTaken()
    {
        QFETCH(int, change);
        const QFont editor = prelvan::designFont(QStringLiteral("MS Sans Serif"), 13);
        QFont chosen = fontForFontDialog(editor);
        switch (change) {
        case 0:
            chosen.setPointSizeF(chosen.pointSizeF() + 2);
            break;
        case 1:
            chosen.setStyleName(QString());
            chosen.setBold(true);
            break;
        case 2:
            chosen.setStyleName(QString());
            chosen.setItalic(true);
            break;
        case 3:
            chosen.setUnderline(true);
            break;
        case 4:
            chosen.setFamily(QFontInfo(QFont(QStringLiteral("Monospace"))).family());
            QVERIFY(QFontInfo(chosen).family() != QFontInfo(editor).family());
            break;
        }
        QCOMPARE(fontAfterFontDialog(editor, chosen), chosen);
    }
};

QTEST_MAIN(tst_FontChoice)
#include "tst_FontChoice.moc"
