#pragma once

#include "transfer/MachineProfiles.h"

#include <QWidget>

#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace prelvan::transfer {

// Every setting of a machine profile as controls: the port (with the system's device list and
// "Обновить"), the framing of a sent program and the options of a reception. It shows a profile
// and reads one back; what it holds is always a complete profile, since every control offers
// only values the transfer takes (a leader text with a bad escape is refused by the send).
class MachineSettingsForm : public QWidget {
    Q_OBJECT
public:
    explicit MachineSettingsForm(QWidget* parent = nullptr);

    void showProfile(const MachineProfile& profile);
    MachineProfile profile() const;

    // The names of the profiles to choose from; the chosen one is shown by the window.
    void setProfileNames(const std::vector<std::string>& names, const std::string& current);
    QString profileName() const;

    // The system's serial devices again, the typed one kept.
    void refreshPorts();

signals:
    // A name of the list was chosen.
    void profileChosen(const QString& name);
    void saveRequested();

private:
    QComboBox* profiles_;
    QPushButton* saveProfile_;
    QComboBox* port_;
    QPushButton* refreshPorts_;
    QComboBox* baud_;
    QComboBox* dataBits_;
    QComboBox* parity_;
    QComboBox* stopBits_;
    QComboBox* flow_;
    QComboBox* lineEnd_;
    QSpinBox* leaderNuls_;
    QLineEdit* leaderText_;
    QSpinBox* trailerNuls_;
    QLineEdit* trailerText_;
    QComboBox* start_;
    QSpinBox* startDelay_;
    QSpinBox* lineDelay_;
    QCheckBox* afterPercent_;
    QComboBox* endMark_;
    QSpinBox* idleSeconds_;
};

} // namespace prelvan::transfer
