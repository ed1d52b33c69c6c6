/*
 * Settles the dialect of a program: a dialect given by option wins, otherwise it is detected from
 * the text. It also words the messages for a text that cannot tell and for one that does not suit
 * the conversion.
 */
#include "cli/PathCommands.h"
#include "toolpath/DetectDialect.h"

namespace prelvan::cli {

std::optional<std::optional<Dialect>> readDialectOption(const std::string& name)
{
    // An empty inner optional means "auto", an empty outer one an unknown name, so callers must
    // test the outer one first.
    if (name == "auto")
        return std::optional<Dialect>();
    if (const auto dialect = dialectFromName(name))
        return dialect;
    return std::nullopt;
}

std::optional<Dialect> chooseDialect(std::optional<Dialect> given, std::string_view text,
                                     std::string_view what, std::string& said)
{
    if (given)
        return given;
    const auto detected = detectDialect(text);
    if (detected)
        said += std::string(what) + " reads as " + std::string(dialectTitle(*detected)) + "\n";
    return detected;
}

std::string cannotTell(std::string_view what, std::string_view option)
{
    return "the dialect of " + std::string(what) + " cannot be told from its text (no arcs that tell, no " +
           "decimals): give " + std::string(option) + " pc, vm or mayak";
}

std::optional<std::string> dialectMismatch(std::string_view text, Dialect expected)
{
    const auto detected = detectDialectFromStart(text);
    // A text that does not tell its dialect is no mismatch.
    if (!detected || *detected == expected)
        return std::nullopt;
    return "the program reads as " + std::string(dialectTitle(*detected)) + ", the conversion expects " +
           std::string(dialectTitle(expected));
}

} // namespace prelvan::cli
