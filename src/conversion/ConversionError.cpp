#include "conversion/ConversionError.h"

#include "common/UserMessages.h"
#include "conversion/MessageText.h"

namespace prelvan {

ConversionError::ConversionError(std::string valueText)
    : std::runtime_error(badNumberCliReason(numberForMessage(valueText), 0)), valueText_(std::move(valueText))
{
}

} // namespace prelvan
