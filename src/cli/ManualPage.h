#pragma once

#include <string>

namespace prelvan::cli {

// The manual page of prelvan-cli in roff (man 7): what --help says, laid out for man.
std::string manualPage();

} // namespace prelvan::cli
