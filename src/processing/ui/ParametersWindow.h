#pragma once

#include "conversion/Conversion.h"

#include <QDialog>

class QGroupBox;
class QPushButton;
class QRadioButton;

namespace prelvan {

class CaptionBar;

// TForm2, the processing parameters window: the choice of the conversion a run applies. Shown
// modally; its choice stays in force for the following runs, and parametersShown carries the text
// that names it in the main window's status bar.
class TForm2 : public QDialog {
    Q_OBJECT
public:
    explicit TForm2(QWidget* parent = nullptr);

    // The checked conversion, as the processing run reads it.
    prelvan::ConversionKind chosenConversion() const;
    // After a conversion run: the four conversions off and "Не обрабатывать" checked (and shown as
    // the choice), so a text is not converted twice. Open and Clear enable them again.
    void conversionRunDone();
    void enableConversions();

    CaptionBar* Caption; // its title, drawn by the window itself
    QWidget* ClientArea; // below the caption: the design's client area, 206 x 215
    QGroupBox* PereschotProg;
    QRadioButton* Ne_obrabatyvat;
    QRadioButton* PC_MAYAK;
    QRadioButton* PC_VM;
    QRadioButton* VM_MAYAK;
    QRadioButton* MAYAK_VM;
    QRadioButton* Mayk223mp; // never shown, never checked
    QPushButton* Button1;

public slots:
    void ShowParameters();
    void FormActivate();
    void Button1Click();
    // Any way out of the window (Escape included) writes the choice, as "Закрыть" does.
    void reject() override;

signals:
    // " Параметры: " and the caption of the checked conversion.
    void parametersShown(const QString& text);

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

} // namespace prelvan
