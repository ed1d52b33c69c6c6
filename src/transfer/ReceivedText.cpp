#include "transfer/ReceivedText.h"

namespace prelvan::transfer {

ReceivedText::ReceivedText(const ReceiveOptions& options) : options_(options) {}

std::size_t ReceivedText::take(std::string_view bytes)
{
    return bytes.size();
}

std::string ReceivedText::finish()
{
    return std::move(text_);
}

void ReceivedText::put(char) {}

void ReceivedText::endLine() {}

} // namespace prelvan::transfer
