#include "transfer/ReceiveJob.h"

#include "transfer/SerialPort.h"

#include <utility>

namespace prelvan::transfer {

std::string_view endMarkName(ReceiveEndMark mark)
{
    switch (mark) {
    case ReceiveEndMark::Percent:
        return "percent";
    case ReceiveEndMark::M30ThenPercent:
        return "m30";
    case ReceiveEndMark::Idle:
        return "idle";
    }
    return "percent";
}

std::optional<ReceiveEndMark> endMarkNamed(std::string_view name)
{
    for (const ReceiveEndMark mark :
         {ReceiveEndMark::Percent, ReceiveEndMark::M30ThenPercent, ReceiveEndMark::Idle})
        if (endMarkName(mark) == name)
            return mark;
    return std::nullopt;
}

ReceiveJob::ReceiveJob(PortSettings settings, ReceiveOptions options)
    : settings_(std::move(settings)), options_(options)
{
}

void ReceiveJob::onProgress(std::function<void(const ReceiveProgress&)> callback)
{
    progress_ = std::move(callback);
}

void ReceiveJob::setProgressInterval(std::chrono::milliseconds interval)
{
    progressInterval_ = interval;
}

void ReceiveJob::setCancelCheck(CancelCheck cancelled)
{
    cancelCheck_ = std::move(cancelled);
}

void ReceiveJob::cancel()
{
    cancelled_ = true;
}

bool ReceiveJob::cancelled() const
{
    return cancelled_ || (cancelCheck_ && cancelCheck_());
}

ReceiveResult ReceiveJob::run()
{
    return {};
}

ReceiveResult ReceiveJob::run(SerialPort&)
{
    return {};
}

} // namespace prelvan::transfer
