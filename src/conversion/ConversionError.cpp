/*
 * Pairs a fixed what() text with the value text that failed.
 */
#include "conversion/ConversionError.h"

namespace prelvan {

ConversionError::ConversionError(std::string valueText)
    : std::runtime_error("value is not a number"), valueText_(std::move(valueText))
{
}

} // namespace prelvan
