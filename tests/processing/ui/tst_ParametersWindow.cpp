/*
 * Tests the window in which the conversion is chosen, first on its own and then inside the
 * application that GuiFixture sets up. A modal window holds up its caller, so each test queues an
 * action beforehand that works the controls and closes the window while it is open. What was
 * chosen is then read from `chosenConversion` and from the signal or the main window's status
 * panel. A finished conversion run sets the choice back to no conversion and disables the buttons
 * until conversions are enabled again.
 */
#include "GuiFixture.h"
#include "processing/ui/ParametersWindow.h"
#include "widgets/CaptionBar.h"

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QtTest>

using namespace prelvan;

class tst_ParametersWindow : public QObject {
    Q_OBJECT
private slots:
    // The window alone, with no main window: it tells its choice by its signal.
    void builtAloneTellsItsChoice()
    {
        ScriptedDialogs dialogs;
        TForm2 window;
        // Must exist before the window is shown, as a spy records just the signals sent after its
        // own construction.
        QSignalSpy shown(&window, &TForm2::parametersShown);
        dialogs.modalActions.push_back([](QDialog& shownWindow) {
            auto& parameters = static_cast<TForm2&>(shownWindow);
            parameters.PC_VM->setChecked(true);
            parameters.Button1Click();
        });
        dialogs.showModal(window);
        QCOMPARE(window.chosenConversion(), prelvan::ConversionKind::PcToVm);
        QVERIFY(!shown.isEmpty());
        // The last signal counts, as the window may tell its choice more than once. The leading
        // blank is part of the text.
        QCOMPARE(shown.last()[0].toString(), QStringLiteral(" Параметры: ПК - ВМ"));

        // After a run the choice falls back to None and the conversion buttons are disabled, so a
        // program is not converted again by mere repetition. `enableConversions` makes them
        // available again.
        window.conversionRunDone();
        QCOMPARE(window.chosenConversion(), prelvan::ConversionKind::None);
        QVERIFY(!window.PC_VM->isEnabled());
        window.enableConversions();
        QVERIFY(window.PC_VM->isEnabled());
    }

    void controlsAtStart()
    {
        GuiFixture f;
        TForm2& w = *f.app->Form2;
        QCOMPARE(w.windowTitle(), QStringLiteral("Параметры"));
        QCOMPARE(w.ClientArea->size(), QSize(206, 215));
        // No frame of the window manager's, which may carry a close box whatever the window asks:
        // the window's own caption names it, and "Закрыть" is the way out.
        QVERIFY(w.windowFlags().testFlag(Qt::FramelessWindowHint));
        QVERIFY(!w.windowFlags().testFlag(Qt::WindowCloseButtonHint));
        QCOMPARE(w.Caption->text(), QStringLiteral("Параметры"));
        // QRect's `bottom` is the last row inside the rectangle, so the row below it is where the
        // client area has to begin, with neither gap nor overlap.
        QCOMPARE(w.ClientArea->geometry().top(), w.Caption->geometry().bottom() + 1);
        QCOMPARE(w.PereschotProg->title(), QStringLiteral("Пересчёт программы"));
        QCOMPARE(w.PereschotProg->geometry(), QRect(8, 8, 193, 201));
        const QList<QPair<QRadioButton*, QString>> buttons = {{w.Ne_obrabatyvat, "Не обрабатывать"},
                                                              {w.PC_MAYAK, "ПК - МАЯК"},
                                                              {w.PC_VM, "ПК - ВМ"},
                                                              {w.VM_MAYAK, "ВМ - МАЯК"},
                                                              {w.MAYAK_VM, "МАЯК - ВМ"}};
        for (const auto& [button, caption] : buttons) {
            QCOMPARE(button->text(), caption);
            QVERIFY(button->isEnabled());
            // Qt makes radio buttons exclusive among those with the same parent. A button placed
            // elsewhere could stay checked beside another one.
            QCOMPARE(button->parentWidget(), w.PereschotProg);
        }
        QVERIFY(w.Ne_obrabatyvat->isChecked());
        QVERIFY(w.Mayk223mp->isHidden());
        QVERIFY(!w.Mayk223mp->isChecked());
        QCOMPARE(w.Button1->text(), QStringLiteral("Закрыть"));
        QCOMPARE(w.chosenConversion(), prelvan::ConversionKind::None);
    }

    void closingWritesTheChoice_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("kind");
        // The button is checked already, so setting it again changes nothing. Closing must still
        // write the status text.
        QTest::newRow("unchanged") << "Ne_obrabatyvat"
                                   << " Параметры: Не обрабатывать" << int(prelvan::ConversionKind::None);
        QTest::newRow("PC to VM") << "PC_VM"
                                  << " Параметры: ПК - ВМ" << int(prelvan::ConversionKind::PcToVm);
        QTest::newRow("VM to MAYAK") << "VM_MAYAK"
                                     << " Параметры: ВМ - МАЯК" << int(prelvan::ConversionKind::VmToMayak);
        QTest::newRow("MAYAK to VM") << "MAYAK_VM"
                                     << " Параметры: МАЯК - ВМ" << int(prelvan::ConversionKind::MayakToVm);
    }
    void closingWritesTheChoice()
    {
        QFETCH(QString, button);
        QFETCH(QString, status);
        QFETCH(int, kind);
        GuiFixture f;
        TForm2& w = *f.app->Form2;
        f.dialogs.modalActions.push_back([&](QDialog&) {
            // Looks the button up by its object name, so the names in the table must match those
            // of the widgets; an unknown name would give a null pointer here.
            w.findChild<QRadioButton*>(button)->setChecked(true);
            w.Button1->click();
        });
        // Returns once the queued action has clicked the closing button, so the checks below see
        // the window closed.
        f.form().ParametryClick();
        QCOMPARE(f.form().statusPanelText(0), status);
        QCOMPARE(int(w.chosenConversion()), kind);
        QVERIFY(!w.isVisible());
    }

    void escapeWritesTheChoiceToo()
    {
        GuiFixture f;
        TForm2& w = *f.app->Form2;
        f.dialogs.modalActions.push_back([&](QDialog& d) {
            w.PC_MAYAK->setChecked(true);
            // `reject` is what QDialog does on Escape. The choice counts on this way out as well,
            // there is no cancelling.
            d.reject();
        });
        f.form().ToolButton4Click();
        QCOMPARE(f.form().statusPanelText(0), QStringLiteral(" Параметры: ПК - МАЯК"));
    }

    void afterAConversionRunTheWindowShowsNoConversion()
    {
        GuiFixture f;
        TForm2& w = *f.app->Form2;
        w.VM_MAYAK->setChecked(true);
        // Text has to be there first, since a run on an empty editor is refused.
        f.setText("X1000\r\n");
        f.form().ObrabotkaClick();
        // Queued after the conversion run, right before the window is opened. A failing QVERIFY in
        // here leaves just the lambda, and then the click that closes the window is not reached.
        f.dialogs.modalActions.push_back([&](QDialog&) {
            QVERIFY(w.Ne_obrabatyvat->isChecked());
            QVERIFY(!w.VM_MAYAK->isEnabled());
            w.Button1->click();
        });
        f.form().ToolButton4Click();
        QCOMPARE(f.form().statusPanelText(0), QStringLiteral(" Параметры: Не обрабатывать"));
    }
};

// Widgets need a QApplication, which this main function creates, unlike the variant without an
// application object.
QTEST_MAIN(tst_ParametersWindow)
#include "tst_ParametersWindow.moc"
