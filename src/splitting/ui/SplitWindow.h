#pragma once

#include <QString>
#include <QWidget>

class MemoEditor;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
namespace prelvan {
class Dialogs;
class LongAction;
} // namespace prelvan

// TForm5, the split window: cuts the editor text into part files 1.txt, 2.txt ... of roughly the
// typed number of kilobytes, in the program's fixed split folder. Shown without a modal loop; a
// run hides it again. "Настройка" asks for the settings window through settingsRequested.
class TForm5 : public QWidget {
    Q_OBJECT
public:
    // The dialogs, the editor and its long action are borrowed: a split is one of the long actions on
    // the editor text, one at a time. The message that a split is done goes to owner, the window the
    // text came from. An empty splitFolder means the fixed one.
    TForm5(prelvan::Dialogs& dialogs, MemoEditor& memo, prelvan::LongAction& longAction, QWidget& owner,
           QString splitFolder, QString title, QWidget* parent = nullptr);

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

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    prelvan::Dialogs& dialogs_;
    MemoEditor& memo_;
    prelvan::LongAction& longAction_;
    QWidget& owner_;
    QString givenFolder_;
    QString title_;
};
