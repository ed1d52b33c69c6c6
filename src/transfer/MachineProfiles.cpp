/*
 * Reads and writes the machine profiles, an INI-like text with one [name] heading per machine and
 * key = value lines below it. parseProfiles goes through the text once, fills one current profile
 * through the table of key readers and adds it to the result when the next heading or the end
 * closes it. What it can't use becomes a problem with its line number, and reading goes on.
 * formatProfiles writes the keys that the table reads, so the two must change together.
 */
#include "transfer/MachineProfiles.h"

#include "files/ConfigFolder.h"

#include <cstdlib>
#include <functional>
#include <map>

namespace prelvan::transfer {

namespace {

constexpr std::string_view kFolderName = "Prelvan";
constexpr std::string_view kFileName = "machines.ini";
constexpr std::string_view kBlanks = " \t";

// Returns a view into the given text. A carriage return is no blank here; parseProfiles removes it
// first.
std::string_view trimmed(std::string_view text)
{
    const std::size_t begin = text.find_first_not_of(kBlanks);
    if (begin == std::string_view::npos)
        return {};
    return text.substr(begin, text.find_last_not_of(kBlanks) - begin + 1);
}

// Checks the form of each sequence: the lead byte gives its length, and the bytes after it must
// start with the bits 10. For D0 A4, D0 >> 5 is 6, so the length is 2, and A4 >> 6 is 2 as needed.
bool isUtf8(std::string_view text)
{
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80         ? 1
                                   : (lead >> 5) == 6  ? 2
                                   : (lead >> 4) == 14 ? 3
                                   : (lead >> 3) == 30 ? 4
                                                       : 0;
        // Stops a sequence cut off by the end of the text before the loop reads past it.
        if (length == 0 || i + length > text.size())
            return false;
        for (std::size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) >> 6) != 2)
                return false;
        i += length;
    }
    return true;
}

std::optional<bool> readYesNo(std::string_view value)
{
    if (value == "yes")
        return true;
    if (value == "no")
        return false;
    return std::nullopt;
}

// Reads one key's value into the profile; false when the value is not one the key takes.
using KeyReader = std::function<bool(MachineProfile&, std::string_view)>;

// Leaves the target alone when there is no value. T is deduced from both arguments, so the
// reader's optional must hold exactly the field's type.
template <typename T> bool store(T& target, const std::optional<T>& value)
{
    if (value)
        target = *value;
    return value.has_value();
}

// Built once, on first use. std::less<> lets find take a string_view without making a string. A
// new key needs a line in formatProfiles as well, or it is lost at the next save.
const std::map<std::string, KeyReader, std::less<>>& keyReaders()
{
    static const std::map<std::string, KeyReader, std::less<>> readers = {
        {"port",
         [](MachineProfile& p, std::string_view v) {
             p.port.device = std::string(v);
             return true;
         }},
        {"baud",
         [](MachineProfile& p, std::string_view v) {
             const auto baud = readUnsigned(v, 1, 4000000);
             // *baud is reached only if store found a value. A rate in range but not standard is
             // stored all the same; the false result then makes parseProfiles drop the profile.
             return store(p.port.baud, baud) && isStandardBaudRate(*baud);
         }},
        {"data-bits",
         [](MachineProfile& p, std::string_view v) { return store(p.port.dataBits, readUnsigned(v, 7, 8)); }},
        {"parity",
         [](MachineProfile& p, std::string_view v) { return store(p.port.parity, parityNamed(v)); }},
        {"stop-bits",
         [](MachineProfile& p, std::string_view v) { return store(p.port.stopBits, readUnsigned(v, 1, 2)); }},
        {"flow",
         [](MachineProfile& p, std::string_view v) { return store(p.port.flow, flowControlNamed(v)); }},
        {"eol",
         [](MachineProfile& p, std::string_view v) { return store(p.framing.lineEnd, lineEndNamed(v)); }},
        {"leader",
         [](MachineProfile& p, std::string_view v) { return store(p.framing.leaderNuls, readNulCount(v)); }},
        {"trailer",
         [](MachineProfile& p, std::string_view v) { return store(p.framing.trailerNuls, readNulCount(v)); }},
        {"leader-text",
         [](MachineProfile& p, std::string_view v) {
             // Keeps the text as typed, escapes included; decoding here only tests it, and
             // leaderBytes decodes it for use.
             p.framing.leaderText = std::string(v);
             return decodeEscapes(v).has_value();
         }},
        {"trailer-text",
         [](MachineProfile& p, std::string_view v) {
             p.framing.trailerText = std::string(v);
             return decodeEscapes(v).has_value();
         }},
        {"start", [](MachineProfile& p, std::string_view v) { return readStart(v, p.framing); }},
        {"line-delay",
         [](MachineProfile& p, std::string_view v) {
             return store(p.framing.lineDelayMs, readUnsigned(v, 0, 600000));
         }},
        {"after-percent",
         [](MachineProfile& p, std::string_view v) {
             return store(p.receive.discardBeforePercent, readYesNo(v));
         }},
        {"end",
         [](MachineProfile& p, std::string_view v) { return store(p.receive.endMark, endMarkNamed(v)); }},
        {"idle",
         [](MachineProfile& p, std::string_view v) {
             const auto seconds = readUnsigned(v, 1, 86400);
             if (seconds)
                 p.receive.idleTimeout = std::chrono::seconds(*seconds);
             return seconds.has_value();
         }},
    };
    return readers;
}

// Copies the views into strings, because the problems outlive the text being parsed.
void skipped(ProfilesRead& read, ProfileProblem::Kind kind, std::int64_t line, std::string_view profile,
             std::string_view key = {}, std::string_view value = {})
{
    read.problems.push_back({kind, line, std::string(profile), std::string(key), std::string(value)});
}

} // namespace

FilePath profilesFile()
{
    return userConfigFolder() / kFolderName / kFileName;
}

ProfilesRead parseProfiles(std::string_view text)
{
    ProfilesRead read;
    // Not an optional: GCC 12 warns falsely (-Wmaybe-uninitialized) on its destructor here.
    MachineProfile current;
    bool inEntry = false; // a heading has been read
    bool currentDamaged = false;
    std::int64_t currentLine = 0;
    // Ends the current entry. A damaged one is dropped whole, so no profile comes out with some of
    // its settings silently at their defaults. Of two entries with one name the first stays, and
    // the second is reported at its heading's line.
    const auto close = [&] {
        if (inEntry && !currentDamaged) {
            if (findProfile(read.profiles, current.name) != nullptr)
                skipped(read, ProfileProblem::Kind::Duplicate, currentLine, current.name);
            else
                read.profiles.push_back(std::move(current));
        }
        // Clears what the last entry set or the move left behind, so that no value passes into the
        // next profile.
        current = MachineProfile{};
        inEntry = false;
    };
    std::int64_t lineNumber = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // The last line may lack its line feed; then the rest of the text is taken, and the loop
        // ends.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        line = trimmed(line);
        if (line.empty() || line.front() == '#')
            continue;
        if (line.front() == '[') {
            close();
            // The last bracket closes the heading, so a name may contain one: "[a]b]" is named
            // "a]b". Text after it, as in "[mill] x", makes the heading bad, as does an empty
            // name.
            const std::size_t closing = line.rfind(']');
            const std::string_view name =
                closing == std::string_view::npos ? std::string_view{} : trimmed(line.substr(1, closing - 1));
            if (closing != line.size() - 1 || name.empty() || !isUtf8(name)) {
                // Its keys are skipped with it.
                skipped(read, ProfileProblem::Kind::BadHeading, lineNumber, {});
                // The damaged entry counts as open, so its keys are neither taken for lines
                // outside an entry nor added to the profile before it.
                inEntry = true;
                currentDamaged = true;
                continue;
            }
            current.name = std::string(name);
            inEntry = true;
            currentDamaged = false;
            currentLine = lineNumber;
            continue;
        }
        const std::string profileName = inEntry ? current.name : std::string();
        // The first equals sign divides the line, so a value may contain more of them. Blanks
        // around the value are cut; a leader text that must begin or end with a space needs it
        // typed as "\x20".
        const std::size_t equals = line.find('=');
        if (!inEntry || equals == std::string_view::npos) {
            // Neither a line without an equals sign nor an unknown key damages the profile; it is
            // reported, and the other keys still count.
            skipped(read, ProfileProblem::Kind::BadLine, lineNumber, profileName);
            continue;
        }
        const std::string_view key = trimmed(line.substr(0, equals));
        const std::string_view value = trimmed(line.substr(equals + 1));
        const auto reader = keyReaders().find(key);
        if (reader == keyReaders().end()) {
            skipped(read, ProfileProblem::Kind::UnknownKey, lineNumber, profileName, key);
            continue;
        }
        // After the first bad value the entry's other values are not read, so a profile reports at
        // most one BadValue. Unknown keys in it are still reported.
        if (!currentDamaged && !reader->second(current, value)) {
            skipped(read, ProfileProblem::Kind::BadValue, lineNumber, profileName, key, value);
            currentDamaged = true;
        }
    }
    // No heading follows the last entry, so it has to be closed here.
    close();
    return read;
}

// Every key is written, defaults included, so a saved profile does not depend on the defaults of
// the program that reads it.
std::string formatProfiles(const std::vector<MachineProfile>& profiles)
{
    std::string text = "# Прелван: профили станков для передачи программ\n";
    const auto put = [&text](std::string_view key, std::string_view value) {
        text += key;
        text += " = ";
        text += value;
        text += '\n';
    };
    for (const MachineProfile& p : profiles) {
        text += "\n[" + p.name + "]\n";
        put("port", p.port.device);
        put("baud", std::to_string(p.port.baud));
        put("data-bits", std::to_string(p.port.dataBits));
        put("parity", parityName(p.port.parity));
        put("stop-bits", std::to_string(p.port.stopBits));
        put("flow", flowControlName(p.port.flow));
        put("eol", lineEndName(p.framing.lineEnd));
        put("leader", std::to_string(p.framing.leaderNuls));
        put("leader-text", p.framing.leaderText);
        put("trailer", std::to_string(p.framing.trailerNuls));
        put("trailer-text", p.framing.trailerText);
        put("start", startName(p.framing));
        put("line-delay", std::to_string(p.framing.lineDelayMs));
        put("after-percent", p.receive.discardBeforePercent ? "yes" : "no");
        put("end", endMarkName(p.receive.endMark));
        // The file holds whole seconds, and the cast drops any fraction. The reader takes 1 to
        // 86400, so a time-out under one second would be written as 0 and refused on reading.
        put("idle",
            std::to_string(std::chrono::duration_cast<std::chrono::seconds>(p.receive.idleTimeout).count()));
    }
    return text;
}

ProfilesRead readProfiles(const FilePath& path)
{
    std::error_code error;
    // A missing file is no failure and gives an empty result. If exists itself fails, the reading
    // below is tried, so that its error reaches the caller.
    if (!std::filesystem::exists(path, error) && !error)
        return {};
    std::string bytes;
    const FileResult file = readBytes(path, bytes);
    if (!file.ok) {
        ProfilesRead read;
        read.file = file;
        return read;
    }
    return parseProfiles(bytes);
}

// Writes the given list as the whole content. Hand-written comments, unknown keys and entries that
// parseProfiles dropped are not in it, so saving a list just read loses them.
FileResult writeProfiles(const FilePath& path, const std::vector<MachineProfile>& profiles)
{
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    // The error is tested and not the return value, which is also false when the folder already
    // exists.
    if (error)
        return writeFailure(path.parent_path(), error.value());
    return writeBytes(path, formatProfiles(profiles), SpecialTarget::Refuse);
}

// Names are compared byte for byte. The pointer leads into the vector and is valid only until the
// vector changes, for example when storeProfile adds an entry.
const MachineProfile* findProfile(const std::vector<MachineProfile>& profiles, std::string_view name)
{
    for (const MachineProfile& profile : profiles)
        if (profile.name == name)
            return &profile;
    return nullptr;
}

void storeProfile(std::vector<MachineProfile>& profiles, MachineProfile profile)
{
    for (MachineProfile& existing : profiles) {
        if (existing.name == profile.name) {
            // Replaced in place, so the profile keeps its position in the list and in the file; a
            // new name goes to the end.
            existing = std::move(profile);
            return;
        }
    }
    profiles.push_back(std::move(profile));
}

} // namespace prelvan::transfer
