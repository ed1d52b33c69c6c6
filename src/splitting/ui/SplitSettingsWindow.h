#pragma once

#include "widgets/ElidedLabel.h"

#include <QWidget>

class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace prelvan {

class Dialogs;

// TForm6, the split output settings window: shows the stored output path and lets the user choose a new
// one. Nothing else in the program reads the path; the split writes into its fixed folder.
class TForm6 : public QWidget {
    Q_OBJECT
public:
    // The dialogs are borrowed; the path is stored in settingsFile (empty: the program's own place).
    TForm6(prelvan::Dialogs& dialogs, QString settingsFile, QString title, QWidget* parent = nullptr);

    QFrame* Panel1;
    QPushButton* ButtonRedEndFile; // has no handler: pressing it does nothing
    QPushButton* ButtonRedPapku;
    prelvan::ElidedLabel* Label1; // the stored path
    QPlainTextEdit* Memo1;        // free text that nothing reads

public slots:
    // Caption, and the stored path read afresh each time the window comes forward.
    void FormActivate();
    void ButtonRedPapkuClick();

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    prelvan::Dialogs& dialogs_;
    QString settingsFile_;
    QString title_;
    // The save dialog starts from the name chosen last in this session, not from the stored one.
    QString SaveDialog1FileName_;
    // The last read error reported: its message box takes the focus, and coming back here would
    // otherwise report it again, and again.
    QString reportedReadError_;
};

} // namespace prelvan
