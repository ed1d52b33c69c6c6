#pragma once

#include <QString>
#include <QWidget>

class Project1;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The split window: cuts the editor text into part files 1.txt, 2.txt ... of roughly the typed
// number of kilobytes, in the program's fixed split folder. Shown without a modal loop; a run
// hides it again.
class TForm5 : public QWidget {
    Q_OBJECT
public:
    explicit TForm5(Project1& app, QWidget* parent = nullptr);

    // The folder the parts go to, with a trailing separator: the one the program places name, or
    // else E:\Прелван\Пров\ on Windows and ~/Прелван/Пров/ elsewhere.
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

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    Project1& app_;
};
