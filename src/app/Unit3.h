#pragma once

#include <QDialog>

class Project1;

// The About box: product name and version.
class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(Project1& app, QWidget* parent = nullptr);

private:
    Project1& app_;
};
