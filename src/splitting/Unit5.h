#pragma once

#include <QWidget>

class Project1;

// The split window: cuts the editor text into numbered part files.
class TForm5 : public QWidget {
    Q_OBJECT
public:
    explicit TForm5(Project1& app, QWidget* parent = nullptr);

public slots:
    void FormActivate();

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    Project1& app_;
};
