/*
 * Runs one transfer at a time on a worker thread and brings what it reports back to this object's
 * thread as queued signals. The start methods wrap a job in a closure for launch(), which readies
 * the cancel flag and the thread. The closure runs the job and ends through postEnd(), which
 * clears running_ before the result signal and finished() go out. running_ is plain data of the
 * GUI thread, so starting, cancel() and stop() belong there; the atomic flag is what crosses
 * between the threads.
 */
#include "transfer/ui/BackgroundTransfer.h"

#include "files/MappedText.h"
#include "widgets/FileNames.h"

#include <QMetaObject>

namespace prelvan::transfer {

BackgroundTransfer::BackgroundTransfer(QObject* parent) : QObject(parent) {}

BackgroundTransfer::~BackgroundTransfer()
{
    // The work takes no stop token, so the jthread's own destructor would wait for the whole
    // transfer: the flag has to be raised first.
    stop();
}

template <typename F> void BackgroundTransfer::post(F&& deed)
{
    QMetaObject::invokeMethod(this, std::forward<F>(deed), Qt::QueuedConnection);
}

void BackgroundTransfer::launch(std::function<void()> work)
{
    // The thread of the transfer before has posted its end and is returning.
    if (thread_.joinable())
        thread_.join();
    // A new flag per transfer, set before the thread starts, since the work copies this pointer on
    // its own thread.
    cancelled_ = std::make_shared<std::atomic<bool>>(false);
    running_ = true;
    thread_ = std::jthread(std::move(work));
}

SendResult BackgroundTransfer::runSend(SendJob& job)
{
    job.setCancelCheck([cancelled = cancelled_] { return cancelled->load(); });
    job.onProgress(
        [this](const SendProgress& progress) { post([this, progress] { emit sendProgress(progress); }); });
    return job.run();
}

void BackgroundTransfer::postEnd(std::function<void()> report)
{
    post([this, report = std::move(report)] {
        running_ = false;
        report();
        emit finished();
    });
}

void BackgroundTransfer::startSend(PortSettings port, Framing framing,
                                   std::shared_ptr<const std::string> program)
{
    launch([this, port = std::move(port), framing = std::move(framing), program = std::move(program)] {
        SendJob job(port, framing, *program);
        postEnd([this, result = runSend(job)] { emit sendFinished(result); });
    });
}

void BackgroundTransfer::startSendFile(PortSettings port, Framing framing, QString path)
{
    launch([this, port = std::move(port), framing = std::move(framing), path = std::move(path)] {
        MappedText file;
        const FileResult opened = file.open(filePathFromQt(path));
        if (!opened.ok) {
            postEnd([this, message = fileMessage(opened)] { emit fileFailed(message); });
            return;
        }
        SendJob job(port, framing, file.bytes());
        const SendResult result = runSend(job);
        // Asked after the run, while the file is still mapped: a send can finish although its file
        // changed, and then both signals go out.
        const FileResult same = file.unchanged();
        postEnd([this, result, changed = same.ok ? QString() : fileMessage(same)] {
            emit sendFinished(result);
            if (!changed.isEmpty())
                emit fileFailed(changed);
        });
    });
}

void BackgroundTransfer::startReceive(PortSettings port, ReceiveOptions options)
{
    launch([this, port = std::move(port), options] {
        ReceiveJob job(port, options);
        job.setCancelCheck([cancelled = cancelled_] { return cancelled->load(); });
        job.onProgress([this](const ReceiveProgress& progress) {
            post([this, progress] { emit receiveProgress(progress); });
        });
        postEnd(
            [this, result = std::make_shared<ReceiveResult>(job.run())] { emit receiveFinished(result); });
    });
}

void BackgroundTransfer::cancel()
{
    if (cancelled_)
        cancelled_->store(true);
}

void BackgroundTransfer::stop()
{
    cancel();
    if (thread_.joinable())
        thread_.join();
    running_ = false;
}

} // namespace prelvan::transfer
