#include "transfer/SendJob.h"

#include "transfer/SerialPort.h"

#include <utility>

namespace prelvan::transfer {

SendJob::SendJob(PortSettings settings, Framing framing, std::string_view program)
    : settings_(std::move(settings)), framing_(std::move(framing)), program_(program)
{
}

void SendJob::onProgress(std::function<void(const SendProgress&)> callback)
{
    progress_ = std::move(callback);
}

void SendJob::setProgressInterval(std::chrono::milliseconds interval)
{
    progressInterval_ = interval;
}

void SendJob::setCancelCheck(CancelCheck cancelled)
{
    cancelCheck_ = std::move(cancelled);
}

void SendJob::cancel()
{
    cancelled_ = true;
}

bool SendJob::cancelled() const
{
    return cancelled_ || (cancelCheck_ && cancelCheck_());
}

SendResult SendJob::check() const
{
    return {};
}

SendResult SendJob::run()
{
    return {};
}

SendResult SendJob::run(SerialPort&)
{
    return {};
}

} // namespace prelvan::transfer
