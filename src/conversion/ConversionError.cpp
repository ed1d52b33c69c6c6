#include "conversion/ConversionError.h"

#include "conversion/MessageText.h"

namespace prelvan {

namespace {

std::string messageFor(const std::string& valueText)
{
    std::string message = "'";
    message += numberForMessage(valueText);
    message += "' is not a valid number";
    return message;
}

} // namespace

ConversionError::ConversionError(std::string valueText)
    : std::runtime_error(messageFor(valueText)), valueText_(std::move(valueText))
{
}

} // namespace prelvan
