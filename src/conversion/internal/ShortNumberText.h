#pragma once

#include "conversion/NumberChars.h"
#include "conversion/NumberReading.h"

namespace prelvan {

// The writers' fast routes: a short number's text written without an allocation, as the general
// writers in NumberWriting.h would write it.

// formatGeneral's text, into `text`, for a value that is 0, whole or of few decimals (fixed
// notation, its own rounding), without an allocation; false for any other value.
bool shortGeneralText(double value, NumberChars& text);
// The same written from the counted decimal when it is a whole number: the text the double gives.
bool shortGeneralText(const CountedValue& value, NumberChars& text);

// fixedValueText's text, into `text`, for a value that is 0 or has at most three decimals (or a fourth that
// is zero) and twelve digits, and fits in ten characters: no cut, no allocation. False for any other value.
bool shortFixedValueText(double value, NumberChars& text);
// The same written from the counted decimal when there is one: the text the double gives.
bool shortFixedValueText(const CountedValue& value, NumberChars& text);

} // namespace prelvan
