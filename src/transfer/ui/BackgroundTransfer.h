#pragma once

#include "transfer/Framing.h"
#include "transfer/PortSettings.h"
#include "transfer/ReceiveJob.h"
#include "transfer/SendJob.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace prelvan::transfer {

// One transfer at a time on a thread of its own. What the job reports on its thread reaches the
// window as signals on the GUI thread, queued and as often as the job reports (a few times a
// second). Destroyed while a transfer runs, it cancels it and waits: the port is then closed and
// its settings put back.
class BackgroundTransfer : public QObject {
    Q_OBJECT
public:
    explicit BackgroundTransfer(QObject* parent = nullptr);
    ~BackgroundTransfer() override;

    bool isRunning() const { return running_; }

    // The program stays alive, and unchanged, until the send has ended.
    void startSend(PortSettings port, Framing framing, std::shared_ptr<const std::string> program);
    // The file is mapped on the transfer's thread, not read whole.
    void startSendFile(PortSettings port, Framing framing, QString path);
    void startReceive(PortSettings port, ReceiveOptions options);

    // Asks the transfer to end; it does within a few milliseconds.
    void cancel();
    // Cancels and waits until the transfer's thread has ended (the port closed).
    void stop();

signals:
    void sendProgress(const prelvan::transfer::SendProgress& progress);
    void sendFinished(const prelvan::transfer::SendResult& result);
    void receiveProgress(const prelvan::transfer::ReceiveProgress& progress);
    // The program received is in the result, whatever ended the reception.
    void receiveFinished(const std::shared_ptr<prelvan::transfer::ReceiveResult>& result);
    // The chosen file could not be read, or changed while it was sent.
    void fileFailed(const QString& message);
    // After each of the finishing signals above.
    void finished();

private:
    void launch(std::function<void()> work);
    SendResult runSend(SendJob& job);
    // The transfer has ended: `report` runs on the GUI thread, then finished().
    void postEnd(std::function<void()> report);
    // Runs on the GUI thread, unless this object is gone by then.
    template <typename F> void post(F&& deed);

    std::jthread thread_;
    std::shared_ptr<std::atomic<bool>> cancelled_;
    bool running_ = false;
};

} // namespace prelvan::transfer
