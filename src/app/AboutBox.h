#pragma once

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;

namespace prelvan {

// TAboutBox, the About box: product name, version, authors and their address. Modal, hidden between showings.
class TAboutBox : public QDialog {
    Q_OBJECT
public:
    // The version line shows the application title.
    explicit TAboutBox(QString title, QWidget* parent = nullptr);

    QFrame* Panel1;
    QLabel* ProgramIcon;
    QLabel* ProductName;
    QLabel* Label1;
    QLabel* Version;
    QLabel* Label2;
    QLabel* AuthorCaption;
    QLabel* Label3;
    QLabel* Comments;
    QLabel* Label4;
    QPushButton* OKButton;

public slots:
    void FormActivate();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QString title_;
};

} // namespace prelvan
