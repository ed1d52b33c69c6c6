#pragma once

#include <QWidget>

class Project1;

// The split output settings window: shows and stores the output path setting.
class TForm6 : public QWidget {
    Q_OBJECT
public:
    explicit TForm6(Project1& app, QWidget* parent = nullptr);

public slots:
    void FormActivate();

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    Project1& app_;
};
