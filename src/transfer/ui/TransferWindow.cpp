/*
 * The window for sending a program to a machine and receiving one from it, over a port set up by a
 * profile. A start button checks the port, transferStarted() freezes the settings in running_ and
 * locks the controls, and only then is the background transfer started from running_. Its signals
 * come back on the GUI thread: progress moves the bar and texts, a result is logged or shown as a
 * failure, and finished() unlocks the controls. A received program is held in received_ until a
 * later reception brings another, and the profiles shown are a copy of the profiles file.
 */
#include "transfer/ui/TransferWindow.h"

#include "transfer/ReceiveJob.h"
#include "transfer/SendJob.h"
#include "transfer/ui/BackgroundTransfer.h"
#include "transfer/ui/MachineSettingsForm.h"
#include "transfer/ui/TransferTexts.h"
#include "widgets/Cp1251.h"
#include "widgets/Dialogs.h"
#include "widgets/FileNames.h"
#include "widgets/LongAction.h"
#include "widgets/WindowTexts.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTime>
#include <QVBoxLayout>

namespace prelvan {

using prelvan::messageText;
namespace transfer = prelvan::transfer;

namespace {

template <typename T> T* named(T* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// For texts shown to the user; calls that open or write a file get the path in Qt's own form.
QString nativeName(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

// An empty profilesFile selects the default file. The steps at the end depend on what stands
// before them: loadProfiles() writes to the log and fills the form, and setTransferring() asks
// run_ whether it is running, so all three must exist by then.
TransferWindow::TransferWindow(prelvan::Dialogs& dialogs, prelvan::LongAction& longAction,
                               QString profilesFile, QString title, QWidget* parent)
    : QWidget(parent, Qt::Window), dialogs_(dialogs), longAction_(longAction),
      profilesFile_(profilesFile.isEmpty() ? transfer::profilesFile() : prelvan::filePathFromQt(profilesFile))
{
    setObjectName(QStringLiteral("TransferWindow"));
    setWindowTitle(QStringLiteral("Передача — ") + title);

    settings_ = named(new transfer::MachineSettingsForm(this), "settings");
    run_ = new transfer::BackgroundTransfer(this);

    send_ = named(new QPushButton(QStringLiteral("Отправить"), this), "send");
    send_->setToolTip(QStringLiteral("Отправить на станок текст из редактора"));
    sendFile_ = named(new QPushButton(QStringLiteral("Отправить файл…"), this), "sendFile");
    receive_ = named(new QPushButton(QStringLiteral("Принять"), this), "receive");
    cancel_ = named(new QPushButton(QStringLiteral("Отмена"), this), "cancel");

    bar_ = named(new QProgressBar(this), "bar");
    // The bar counts in thousandths of the program, so its steps do not depend on the program's
    // size.
    bar_->setRange(0, 1000);
    bar_->setValue(0);
    bar_->setTextVisible(false);
    progress_ = named(new QLabel(this), "progress");
    pause_ = named(new QLabel(this), "pause");
    pause_->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold"));
    pause_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The pause stands beside "Отмена", where a user waiting on the machine looks.
    auto* commands = new QHBoxLayout;
    for (QPushButton* button : {send_, sendFile_, receive_})
        commands->addWidget(button);
    commands->addWidget(pause_, 1);
    commands->addWidget(cancel_);

    openReceived_ = named(new QPushButton(QStringLiteral("Открыть в редакторе"), this), "openReceived");
    saveReceived_ = named(new QPushButton(QStringLiteral("Сохранить в файл…"), this), "saveReceived");
    auto* receivedRow = new QHBoxLayout;
    receivedRow->addWidget(new QLabel(QStringLiteral("Принятая программа:"), this));
    receivedRow->addWidget(openReceived_);
    receivedRow->addWidget(saveReceived_);
    receivedRow->addStretch(1);

    log_ = named(new QPlainTextEdit(this), "log");
    log_->setReadOnly(true);
    // Set after setReadOnly(), which replaces these flags itself; the log can then be selected and
    // copied with the keyboard too.
    log_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    log_->setMinimumHeight(120);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(settings_);
    layout->addLayout(commands);
    layout->addWidget(bar_);
    layout->addWidget(progress_);
    layout->addLayout(receivedRow);
    layout->addWidget(new QLabel(QStringLiteral("Журнал:"), this));
    layout->addWidget(log_, 1);

    connect(send_, &QPushButton::clicked, this, &TransferWindow::sendEditorText);
    connect(sendFile_, &QPushButton::clicked, this, &TransferWindow::sendFile);
    connect(receive_, &QPushButton::clicked, this, &TransferWindow::receive);
    connect(cancel_, &QPushButton::clicked, this, &TransferWindow::cancelTransfer);
    connect(openReceived_, &QPushButton::clicked, this, &TransferWindow::openReceived);
    connect(saveReceived_, &QPushButton::clicked, this, &TransferWindow::saveReceived);
    connect(settings_, &transfer::MachineSettingsForm::saveRequested, this, &TransferWindow::saveProfile);
    connect(settings_, &transfer::MachineSettingsForm::profileChosen, this,
            &TransferWindow::showProfileNamed);
    connect(run_, &transfer::BackgroundTransfer::sendProgress, this, &TransferWindow::showSendProgress);
    connect(run_, &transfer::BackgroundTransfer::sendFinished, this, &TransferWindow::sendDone);
    connect(run_, &transfer::BackgroundTransfer::receiveProgress, this, &TransferWindow::showReceiveProgress);
    connect(run_, &transfer::BackgroundTransfer::receiveFinished, this, &TransferWindow::receiveDone);
    connect(run_, &transfer::BackgroundTransfer::fileFailed, this, &TransferWindow::showFailure);
    // finished() follows the result signals, so sendDone(), receiveDone() or showFailure() has run
    // before the controls are unlocked.
    connect(run_, &transfer::BackgroundTransfer::finished, this, [this] { setTransferring(false); });

    pauseLogDelay_.setSingleShot(true);
    // A pause has to last half a second to be logged; see showSendProgress(), which starts and
    // stops this timer.
    pauseLogDelay_.setInterval(500);
    connect(&pauseLogDelay_, &QTimer::timeout, this, &TransferWindow::logLastingPause);

    loadProfiles();
    setTransferring(false);
}

// The transfer ends, and its port is closed, before the window's controls go.
TransferWindow::~TransferWindow()
{
    run_->stop();
}

bool TransferWindow::isTransferring() const
{
    return run_->isRunning();
}

void TransferWindow::offerSend()
{
    send_->setFocus();
}

void TransferWindow::offerReceive()
{
    receive_->setFocus();
}

void TransferWindow::closeEvent(QCloseEvent* event)
{
    // Closing waits here until the port is closed. The end that the transfer posted is still
    // queued: if the window object outlives its closing, the result and finished() arrive
    // afterwards and bring the controls back to idle.
    if (run_->isRunning()) {
        log(messageText(prelvan::kCancelRequestedLog));
        run_->stop();
    }
    event->accept();
}

// Shows the first profile of the file. With none, the name field is empty and the form keeps the
// default profile it was built with.
void TransferWindow::loadProfiles()
{
    const transfer::ProfilesRead read = readProfilesLogged();
    profiles_ = read.profiles;
    showProfileNames(profiles_.empty() ? std::string() : profiles_.front().name);
    if (!profiles_.empty())
        settings_->showProfile(profiles_.front());
}

// Logs what went wrong but returns the result in any case, leaving the decision to the caller:
// loadProfiles() goes on with whatever was read, while saveProfile() stops if the file failed.
transfer::ProfilesRead TransferWindow::readProfilesLogged()
{
    transfer::ProfilesRead read = transfer::readProfiles(profilesFile_);
    if (!read.file.ok)
        log(prelvan::fileMessage(read.file));
    for (const transfer::ProfileProblem& problem : read.problems)
        log(messageText(transfer::profileProblemText(profilesFile_, problem)));
    return read;
}

void TransferWindow::showProfileNames(const std::string& current)
{
    std::vector<std::string> names;
    for (const transfer::MachineProfile& profile : profiles_)
        names.push_back(profile.name);
    settings_->setProfileNames(names, current);
}

void TransferWindow::showProfileNamed(const QString& name)
{
    // Without a match the controls stay as they are, so settings entered under a name not yet
    // saved are not lost.
    if (const transfer::MachineProfile* profile = transfer::findProfile(profiles_, name.toStdString()))
        settings_->showProfile(*profile);
}

// The file is read again first: the command line, or the user, may have changed it meanwhile. The
// whole file is written, so entries that could not be read are asked about before they go.
void TransferWindow::saveProfile()
{
    transfer::MachineProfile profile = settings_->profile();
    if (profile.name.empty()) {
        dialogs_.showMessage(this, messageText(prelvan::kProfileNameMissingMessage));
        return;
    }
    transfer::ProfilesRead read = readProfilesLogged();
    // Writing on from a failed read would replace the whole file with the one profile being saved.
    if (!read.file.ok) {
        showFailure(prelvan::fileMessage(read.file));
        return;
    }
    if (!read.problems.empty() &&
        !dialogs_.askYesNo(this, messageText(prelvan::profilesRewriteQuestion(read.problems.size()))))
        return;
    // Copied before the profile is moved into the list, since the name is needed for the field and
    // the log line.
    const std::string name = profile.name;
    transfer::storeProfile(read.profiles, std::move(profile));
    const prelvan::FileResult written = transfer::writeProfiles(profilesFile_, read.profiles);
    if (!written.ok) {
        showFailure(prelvan::fileMessage(written));
        return;
    }
    // Taken over after the write has succeeded, so that a failed save leaves the window's list as
    // it was.
    profiles_ = std::move(read.profiles);
    showProfileNames(name);
    log(messageText(prelvan::profileSavedLog(name)));
}

bool TransferWindow::portChosen(const transfer::MachineProfile& profile)
{
    if (!profile.port.device.empty())
        return true;
    dialogs_.showMessage(this, messageText(prelvan::kNoPortChosenMessage));
    return false;
}

// The editor's text goes out as the code page 1251 bytes it is converted to once, off the GUI
// thread for a long text; the send reads those bytes in place.
void TransferWindow::sendEditorText()
{
    if (run_->isRunning() || !portChosen(settings_->profile()))
        return;
    // Shared by both closures: the work fills it and the end reads it, and it lives as long as
    // either of them does.
    auto converted = std::make_shared<prelvan::Cp1251Program>();
    auto work = [converted](std::string_view utf8, prelvan::ActionProgress& progress) {
        *converted = prelvan::utf8ToCp1251Program(utf8, progress.cancelled());
    };
    auto done = [this, converted] {
        // Lines count from 1 and 0 means that every character had its place in the code page. A
        // single one without a place stops the whole send, before the port is touched.
        if (converted->unmappableLine > 0) {
            showFailure(messageText(prelvan::unmappableSendRefused(converted->unmappableLine)));
            return;
        }
        if (converted->text.bytes.empty()) {
            dialogs_.showMessage(this, messageText(prelvan::kEmptyEditorMessage));
            return;
        }
        auto program = std::make_shared<const std::string>(std::move(converted->text.bytes));
        // This goes before startSend(), because it fills running_, from which the port and framing
        // are taken. The size is also read here, while the program has not yet been moved away.
        transferStarted(messageText(prelvan::sendStartedLog(prelvan::kEditorTextSource, program->size())));
        run_->startSend(running_.port, running_.framing, std::move(program));
    };
    longAction_.start({.context = this,
                       .phase = messageText(prelvan::kTransferPreparingPhase),
                       .work = work,
                       .done = done});
}

void TransferWindow::sendFile()
{
    if (run_->isRunning() || !portChosen(settings_->profile()))
        return;
    const QString path = dialogs_.getOpenFileName(this, QFileInfo(lastFile_).absolutePath());
    if (path.isEmpty())
        return;
    lastFile_ = path;
    // The size is for the log line. If the file cannot be opened, the transfer still starts, and
    // the failure comes back through fileFailed and finished().
    const auto size = std::uint64_t(QFileInfo(path).size());
    transferStarted(messageText(prelvan::sendStartedLog(nativeName(path).toStdString(), size)));
    run_->startSendFile(running_.port, running_.framing, path);
}

void TransferWindow::receive()
{
    if (run_->isRunning() || !portChosen(settings_->profile()))
        return;
    transferStarted(messageText(prelvan::kReceiveStartedLog));
    // An empty range makes the bar a busy indicator, as the length of a reception is not known
    // beforehand. It has to follow transferStarted(), which sets the range to 0 to 1000;
    // setTransferring(false) puts that back.
    bar_->setRange(0, 0);
    run_->startReceive(running_.port, running_.receive);
}

// Settings are read once, here, and the transfer and its messages use this copy. The pause state
// is reset too, or a pause left over from the last send would be taken as already seen.
void TransferWindow::transferStarted(const QString& logLine)
{
    running_ = settings_->profile();
    lastPause_ = 0;
    pauseLogged_ = false;
    log(logLine);
    progress_->clear();
    pause_->clear();
    bar_->setRange(0, 1000);
    bar_->setValue(0);
    setTransferring(true);
}

void TransferWindow::cancelTransfer()
{
    if (!run_->isRunning())
        return;
    log(messageText(prelvan::kCancelRequestedLog));
    // Asks and does not wait, so the window stays alive; the end comes as for any other transfer,
    // through sendDone() or receiveDone() and then finished().
    run_->cancel();
}

void TransferWindow::setTransferring(bool on)
{
    const bool idle = !on;
    settings_->setEnabled(idle);
    for (QPushButton* button : {send_, sendFile_, receive_})
        button->setEnabled(idle);
    cancel_->setEnabled(on);
    // The pause text goes and its timer stops, so that no pause is logged after the end. The
    // progress text stays, showing how far the transfer got.
    if (idle) {
        bar_->setRange(0, 1000);
        pause_->clear();
        pauseLogDelay_.stop();
    }
    updateReceivedButtons();
}

void TransferWindow::showSendProgress(const transfer::SendProgress& progress)
{
    // The multiplication comes first, as dividing whole numbers first would give 0 until the end:
    // 2400 of 100000 bytes is 2400000 / 100000 = 24 of 1000. The test keeps an empty total from
    // being a divisor.
    if (progress.totalBytes > 0)
        bar_->setValue(int(progress.bytes * 1000 / progress.totalBytes));
    showSendCount(progress);
    // Set ahead of the early return and the timer, because logLastingPause() logs the text of this
    // label.
    pause_->setText(messageText(transfer::pauseText(progress.pause)));
    // Under XON/XOFF a controller pauses the send many times a second: the log takes a pause only
    // once it has lasted a while, and then its end.
    const int pause = int(progress.pause);
    // Progress comes repeatedly during one pause. Without this return each report would restart
    // the timer, and reports closer together than 500 ms would keep it from running out.
    if (pause == lastPause_)
        return;
    if (pauseLogged_)
        log(messageText(prelvan::kSendResumedLog));
    pauseLogged_ = false;
    lastPause_ = pause;
    // Zero is taken as no pause. A pause of 100 ms starts the timer and stops it again, leaving no
    // trace in the log; one of 2 s is logged after 500 ms, which sets pauseLogged_, and so its end
    // is logged as well.
    if (pause != 0)
        pauseLogDelay_.start();
    else
        pauseLogDelay_.stop();
}

void TransferWindow::logLastingPause()
{
    // The timer may run out after stop() but before the queued finished() has reached
    // setTransferring(): the transfer is then over and its pause no longer matters.
    if (lastPause_ == 0 || !run_->isRunning())
        return;
    log(pause_->text());
    pauseLogged_ = true;
}

// The pause has a place of its own beside "Отмена".
void TransferWindow::showSendCount(transfer::SendProgress progress)
{
    progress.pause = transfer::SendPause::None;
    progress_->setText(messageText(transfer::sendProgressText(progress)));
}

void TransferWindow::sendDone(const transfer::SendResult& result)
{
    // The last progress report may have come before the last bytes, so the bar is filled here.
    if (result.end == transfer::SendEnd::Done)
        bar_->setValue(1000);
    showSendCount(result.progress);
    const QString text = messageText(transfer::sendResultText(result, running_.port));
    // A cancelled send is what the user asked for, so it goes to the log without an error message;
    // a refusal or a port failure gets both.
    if (result.end == transfer::SendEnd::Done || result.end == transfer::SendEnd::Cancelled)
        log(text);
    else
        showFailure(text);
}

void TransferWindow::showReceiveProgress(const transfer::ReceiveProgress& progress)
{
    progress_->setText(messageText(transfer::receiveProgressText(progress)));
}

void TransferWindow::receiveDone(const std::shared_ptr<transfer::ReceiveResult>& result)
{
    progress_->setText(messageText(transfer::receiveProgressText(result->progress)));
    const QString text = messageText(transfer::receiveResultText(*result));
    // What came is kept whatever ended the reception; a reception that got nothing leaves the
    // program received before in place.
    if (!result->program.empty())
        received_ = result;
    // The end without an end mark and the cancelled one are logged like a complete reception:
    // their text says what happened, and the program can be looked at.
    if (result->end == transfer::ReceiveEnd::PortError || result->end == transfer::ReceiveEnd::PortLost)
        showFailure(text);
    else
        log(text);
    updateReceivedButtons();
}

void TransferWindow::updateReceivedButtons()
{
    const bool held = received_ && !run_->isRunning();
    openReceived_->setEnabled(held);
    saveReceived_->setEnabled(held);
}

void TransferWindow::openReceived()
{
    if (!received_)
        return;
    const std::string& program = received_->program;
    // The bytes go out as they were received, with no decoding here. QByteArray makes its own
    // copy, so the receiver does not depend on received_, which a later reception replaces.
    emit receivedForEditor(QByteArray(program.data(), qsizetype(program.size())));
    log(messageText(prelvan::kReceivedToEditorLog));
}

void TransferWindow::saveReceived()
{
    if (!received_)
        return;
    QString start = lastFile_;
    QString fileName;
    // Asks until a name is settled: a new name or a confirmed replacement leaves the loop, a
    // refused replacement opens the dialog again at that name, and an empty name gives up without
    // writing.
    for (;;) {
        fileName = dialogs_.getSaveFileName(this, start);
        if (fileName.isEmpty())
            return;
        if (!QFileInfo::exists(fileName))
            break;
        if (dialogs_.askYesNo(this,
                              messageText(prelvan::replaceFileQuestion(nativeName(fileName).toStdString()))))
            break;
        start = fileName;
    }
    // Remembered before the write, so after a failure the next dialog starts from this name.
    // sendFile() uses the same field and opens its dialog in that folder.
    lastFile_ = fileName;
    const prelvan::FileResult written = prelvan::writeBytes(
        prelvan::filePathFromQt(fileName), received_->program, prelvan::SpecialTarget::Refuse);
    if (!written.ok) {
        showFailure(prelvan::fileMessage(written));
        return;
    }
    log(messageText(prelvan::receivedSavedLog(nativeName(fileName).toStdString())));
}

void TransferWindow::showFailure(const QString& text)
{
    // Logged before the message is shown, so the line and its time stand in the log by the time
    // the user sees the error.
    log(text);
    dialogs_.reportError(this, text);
}

void TransferWindow::log(const QString& text)
{
    // The text is trimmed, so a message ending in a line break does not leave an empty line in the
    // log.
    log_->appendPlainText(QTime::currentTime().toString(QStringLiteral("HH:mm:ss")) + QStringLiteral("  ") +
                          text.trimmed());
}

} // namespace prelvan
