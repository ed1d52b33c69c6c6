/*
 * Orders port names by the text before their trailing digits, then by those digits as a number.
 */
#include "transfer/PortNames.h"

#include <algorithm>
#include <string_view>
#include <tuple>

namespace prelvan::transfer {

namespace {

// The views point into the string given to portName, so a PortName must not outlive it. The whole
// name breaks ties: COM01 and COM1 both count as 1, and COM01 goes first.
struct PortName {
    std::string_view prefix;
    unsigned long number = 0;
    std::string_view name;
    bool operator<(const PortName& other) const
    {
        return std::tie(prefix, number, name) < std::tie(other.prefix, other.number, other.name);
    }
};

// "COM10" -> ("COM", 10); at most 9 digits are read as a number, so that it cannot overflow.
PortName portName(std::string_view name)
{
    std::size_t digits = name.size();
    // With more than nine trailing digits, the leading ones stay in the prefix.
    while (digits > 0 && name[digits - 1] >= '0' && name[digits - 1] <= '9' && name.size() - digits < 9)
        --digits;
    PortName port{name.substr(0, digits), 0, name};
    for (const char c : name.substr(digits))
        port.number = port.number * 10 + unsigned(c - '0');
    return port;
}

} // namespace

void sortPortNames(std::vector<std::string>& names)
{
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return portName(a) < portName(b); });
}

} // namespace prelvan::transfer
