#pragma once

#include <QString>
#include <QWidget>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace prelvan {

class Dialogs;
class LongAction;

// TForm5, the split window: cuts the editor text into part files 1.txt, 2.txt ... of roughly the
// typed number of kilobytes, in the program's fixed split folder. Shown without a modal loop; a
// run hides it again. "Настройка" asks for the settings window through settingsRequested; the
// message that the editor was empty goes into the editor through textForEditor.
class TForm5 : public QWidget {
    Q_OBJECT
public:
    // The dialogs and the editor's long action are borrowed: a split is one of the long actions on
    // the editor text, one at a time. The message that a split is done goes to the parent, the
    // window the text came from. An empty splitFolder means the fixed one.
    TForm5(prelvan::Dialogs& dialogs, prelvan::LongAction& longAction, QString splitFolder, QString title,
           QWidget* parent = nullptr);

    // The folder the parts go to, with a trailing separator: the one given, or else
    // E:\Прелван\Пров\ on Windows and ~/Прелван/Пров/ elsewhere.
    QString splitFolder() const;
    static QString fixedSplitFolder();

    QGroupBox* GroupBox1;
    QRadioButton* RadioButton1; // the only split mode; nothing reads it
    QLineEdit* Edit1;           // part size in kilobytes
    QLabel* Label1;
    QPushButton* ButtonObpabotka;
    QPushButton* ButtonNastroyka;

public slots:
    void FormActivate();
    void ButtonObpabotkaClick();
    void ButtonNastroykaClick();

signals:
    void settingsRequested();
    // The editor's whole text is to become this (code page 1251).
    void textForEditor(const QByteArray& cp1251);

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    prelvan::Dialogs& dialogs_;
    prelvan::LongAction& longAction_;
    QString givenFolder_;
    QString title_;
};

} // namespace prelvan
