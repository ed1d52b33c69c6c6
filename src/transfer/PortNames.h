#pragma once

#include <string>
#include <vector>

namespace prelvan::transfer {

// Sorts port names so that the number at their end counts as a number: ttyS2 before ttyS10,
// COM2 before COM10.
void sortPortNames(std::vector<std::string>& names);

} // namespace prelvan::transfer
