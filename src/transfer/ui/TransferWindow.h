#pragma once

#include "files/TextFile.h"
#include "transfer/MachineProfiles.h"

#include <QByteArray>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace prelvan {

class Dialogs;
class LongAction;
namespace transfer {
class MachineSettingsForm;
class BackgroundTransfer;
struct ReceiveProgress;
struct ReceiveResult;
struct SendProgress;
struct SendResult;
} // namespace transfer

// The transfer window ("Передача"): sends the editor's text or a chosen file to the machine's
// controller over a serial line, and takes a program from it. The machine's settings come from
// the profiles file and are edited here; a transfer runs on a thread of its own with its progress,
// the controller's pause and "Отмена" shown; every step goes into the session's log. A received
// program is kept here until it is opened in the editor (through receivedForEditor) or written to
// a file, whatever ended the reception. Closing the window, or the program, cancels a transfer.
class TransferWindow : public QWidget {
    Q_OBJECT
public:
    // The dialogs and the editor's long action (through which the editor's text is taken) are
    // borrowed. An empty profilesFile means the user's own (transfer::profilesFile()).
    TransferWindow(prelvan::Dialogs& dialogs, prelvan::LongAction& longAction, QString profilesFile,
                   QString title, QWidget* parent = nullptr);
    ~TransferWindow() override;

    bool isTransferring() const;
    // The window was asked for to send, or to receive: that button takes the focus.
    void offerSend();
    void offerReceive();

public slots:
    void sendEditorText();
    void sendFile();
    void receive();
    void cancelTransfer();
    void openReceived();
    void saveReceived();
    void saveProfile();

signals:
    // The received program, code page 1251 with CR LF line ends, is to become a new unsaved
    // document of the editor.
    void receivedForEditor(const QByteArray& cp1251);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void loadProfiles();
    // The profiles' file as it is now, what it skipped told in the log.
    prelvan::transfer::ProfilesRead readProfilesLogged();
    void showProfileNames(const std::string& current);
    void showProfileNamed(const QString& name);
    // The port is chosen; otherwise says so.
    bool portChosen(const prelvan::transfer::MachineProfile& profile);
    void startSend(std::shared_ptr<const std::string> program);
    void transferStarted(const QString& logLine);
    void setTransferring(bool on);
    void showSendProgress(const prelvan::transfer::SendProgress& progress);
    void logLastingPause();
    void showSendCount(prelvan::transfer::SendProgress progress);
    void sendDone(const prelvan::transfer::SendResult& result);
    void showReceiveProgress(const prelvan::transfer::ReceiveProgress& progress);
    void receiveDone(const std::shared_ptr<prelvan::transfer::ReceiveResult>& result);
    void showFailure(const QString& text);
    void log(const QString& text);
    void updateReceivedButtons();

    prelvan::Dialogs& dialogs_;
    prelvan::LongAction& longAction_;
    prelvan::FilePath profilesFile_;
    std::vector<prelvan::transfer::MachineProfile> profiles_;
    prelvan::transfer::MachineProfile running_; // the settings of the transfer under way
    int lastPause_ = 0;                         // SendPause of the last progress shown
    bool pauseLogged_ = false;
    QTimer pauseLogDelay_; // started by a pause, logs it if it lasts
    std::shared_ptr<prelvan::transfer::ReceiveResult> received_;
    QString lastFile_; // the last file sent or written: where the file dialogs start

    prelvan::transfer::MachineSettingsForm* settings_;
    prelvan::transfer::BackgroundTransfer* run_;
    QPushButton* send_;
    QPushButton* sendFile_;
    QPushButton* receive_;
    QPushButton* cancel_;
    QProgressBar* bar_;
    QLabel* progress_;
    QLabel* pause_;
    QPushButton* openReceived_;
    QPushButton* saveReceived_;
    QPlainTextEdit* log_;
};

} // namespace prelvan
