/*
 * Builds the dialog that picks the conversion for a run and announces the checked caption through
 * parametersShown. The radio buttons themselves hold the choice: chosenConversion() reads them,
 * and ShowParameters() reports them whenever the window is shown, activated or closed. After a
 * run, conversionRunDone() locks the four conversions until enableConversions() is called.
 */
#include "processing/ui/ParametersWindow.h"

#include "widgets/CaptionBar.h"
#include "widgets/DesignFont.h"
#include "widgets/Dialogs.h"
#include "widgets/WindowTexts.h"

#include <QEvent>
#include <QGroupBox>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

namespace prelvan {

TForm2::TForm2(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Параметры"));
    // A narrow tool window without title-bar buttons: "Закрыть" is the way out. Window managers
    // put a close box on the title bars they draw whatever the window asks (openbox does), so the
    // window has no frame of theirs and draws its own caption above its client area.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    setFont(prelvan::designFont(QStringLiteral("MS Sans Serif"), 11));
    // The caption bar's height is added to the 215 pixels of the client area, which starts right
    // below it, so the controls keep coordinates that do not depend on the bar.
    setFixedSize(206, 215 + CaptionBar::kHeight);
    move(605, 362);
    Caption = new CaptionBar(*this);
    ClientArea = new QWidget(this);
    ClientArea->setObjectName(QStringLiteral("ClientArea"));
    ClientArea->setGeometry(0, CaptionBar::kHeight, 206, 215);

    PereschotProg = new QGroupBox(QStringLiteral("Пересчёт программы"), ClientArea);
    PereschotProg->setObjectName(QStringLiteral("PereschotProg"));
    PereschotProg->setGeometry(8, 8, 193, 201);

    // The shared parent PereschotProg makes the buttons exclusive: Qt unchecks the others when one
    // is checked.
    auto radio = [this](const char* name, const QString& caption, QRect place) {
        auto* button = new QRadioButton(caption, PereschotProg);
        button->setObjectName(QString::fromLatin1(name));
        button->setGeometry(place);
        return button;
    };
    Ne_obrabatyvat = radio("Ne_obrabatyvat", QStringLiteral("Не обрабатывать"), QRect(8, 16, 113, 17));
    PC_MAYAK = radio("PC_MAYAK", QStringLiteral("ПК - МАЯК"), QRect(8, 40, 113, 17));
    PC_VM = radio("PC_VM", QStringLiteral("ПК - ВМ"), QRect(8, 64, 73, 17));
    VM_MAYAK = radio("VM_MAYAK", QStringLiteral("ВМ - МАЯК"), QRect(8, 88, 81, 17));
    MAYAK_VM = radio("MAYAK_VM", QStringLiteral("МАЯК - ВМ"), QRect(8, 112, 113, 17));
    Mayk223mp = radio("Mayk223mp", QStringLiteral("Mayk223mp"), QRect(104, 80, 113, 17));
    Mayk223mp->hide();
    // Some button has to be checked from the start, or ShowParameters() would find nothing to
    // announce.
    Ne_obrabatyvat->setChecked(true);

    Button1 = new QPushButton(QStringLiteral("Закрыть"), PereschotProg);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(8, 136, 177, 57);
    connect(Button1, &QPushButton::clicked, this, &TForm2::Button1Click);
}

prelvan::ConversionKind TForm2::chosenConversion() const
{
    using prelvan::ConversionKind;
    if (PC_MAYAK->isChecked())
        return ConversionKind::PcToMayak;
    if (PC_VM->isChecked())
        return ConversionKind::PcToVm;
    if (VM_MAYAK->isChecked())
        return ConversionKind::VmToMayak;
    if (MAYAK_VM->isChecked())
        return ConversionKind::MayakToVm;
    // Reached with Ne_obrabatyvat checked, so no conversion is the fallback.
    return ConversionKind::None;
}

void TForm2::conversionRunDone()
{
    // Disabling a button does not uncheck it; checking Ne_obrabatyvat afterwards is what clears
    // the old choice.
    for (QRadioButton* button : {PC_VM, PC_MAYAK, VM_MAYAK, MAYAK_VM})
        button->setEnabled(false);
    Ne_obrabatyvat->setChecked(true);
    // The status bar names the choice in force, not the conversion just applied.
    ShowParameters();
}

// Leaves the checked button alone: after conversionRunDone() the choice stays Ne_obrabatyvat until
// another is picked.
void TForm2::enableConversions()
{
    for (QRadioButton* button : {PC_VM, PC_MAYAK, VM_MAYAK, MAYAK_VM})
        button->setEnabled(true);
}

void TForm2::ShowParameters()
{
    for (QRadioButton* button : {Ne_obrabatyvat, PC_MAYAK, PC_VM, VM_MAYAK, MAYAK_VM}) {
        if (button->isChecked()) {
            emit parametersShown(prelvan::messageText(prelvan::parametersText(button->text().toStdString())));
            return;
        }
    }
}

void TForm2::FormActivate()
{
    ShowParameters();
}

void TForm2::Button1Click()
{
    // Announced before accept() hides the window, so the status text matches the choice it closes
    // with.
    ShowParameters();
    accept();
}

// QDialog sends Escape and a close request here. Ending in accept() means that exec() returns
// Accepted for these too.
void TForm2::reject()
{
    Button1Click();
}

void TForm2::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormActivate();
}

void TForm2::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    // The frame a window manager would have drawn.
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Dark));
    // A one-pixel pen draws the right and bottom edges one pixel outside the rectangle: at width
    // 206 the right edge would fall on x = 206, past the last column, 205.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TForm2::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // The event also comes when the window loses activation; isActiveWindow() lets only the gain
    // through.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

} // namespace prelvan
