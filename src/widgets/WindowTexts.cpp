/*
 * Builds the Russian questions, errors, log lines and status texts from values the caller
 * supplies. The functions keep no state: integers are written out in full, while lengths, times
 * and coordinates that arrive as text are inserted unchanged, so rounding and units are settled by
 * the caller. Small helpers hold wording shared by several messages, such as the line prefix and
 * the counts of received data. Optional parts drop out when their text is empty or their line
 * number is zero.
 */
#include "widgets/WindowTexts.h"

#include <cerrno>

namespace prelvan {

namespace {

// Written as appends: GCC 12 warns falsely (-Wrestrict) on a short literal + std::string.
std::string quoted(std::string_view text, std::string_view open, std::string_view close)
{
    // The marks may be whole phrases: sendStartedLog() passes an opening word and a comma, and the
    // source name lands between them.
    std::string result(open);
    result += text;
    result += close;
    return result;
}

std::string atLine(int64_t line)
{
    return "Строка " + std::to_string(line) + ": ";
}

// The common first sentence of the four messages about characters outside the code page. Each
// caller adds what follows from it, so the text ends with a full stop and no space.
std::string unmappableAt(int64_t line)
{
    return " Строка " + std::to_string(line) + " содержит символы, которых нет в кодовой странице 1251.";
}

} // namespace

std::string replaceFileQuestion(std::string_view path)
{
    return " Файл " + std::string(path) + " уже существует. \n Заменить его? ";
}

std::string recentFileMissingMessage(std::string_view path)
{
    return " Файл " + std::string(path) + " не найден. \n Он убран из списка последних файлов. ";
}

std::string unmappableBeforeSave(int64_t line)
{
    return unmappableAt(line) + " \n Записать их в файл как \"?\"? ";
}

std::string unmappableRunRefused(int64_t line)
{
    return unmappableAt(line) + " Обработка не выполнена ";
}

std::string unmappableSplitRefused(int64_t line)
{
    return unmappableAt(line) + " Части не записаны ";
}

std::string unmappableSendRefused(int64_t line)
{
    return unmappableAt(line) + " Программа не отправлена ";
}

std::string atLineText(int64_t line, std::string_view text)
{
    return atLine(line) + std::string(text);
}

// The reason should start in lower case and carry no line number, since the prefix already names
// it; badNumberReason() returns a text of that form.
std::string failedAtLine(int64_t line, std::string_view reason)
{
    return atLine(line) + std::string(reason);
}

// An empty `shown` means that no number follows the letter, so there is nothing to quote. A
// nonzero `readByLine` adds the line of the correction block that reads the number: "1.2.3" with 7
// gives «1.2.3» не является числом (его читает кадр коррекции в строке 7).
std::string badNumberReason(std::string_view shown, int64_t readByLine)
{
    std::string reason = shown.empty() ? std::string("нет числа после буквы") : quoted(shown, "«", "»");
    if (!shown.empty())
        reason += " не является числом";
    if (readByLine != 0)
        reason += " (его читает кадр коррекции в строке " + std::to_string(readByLine) + ")";
    return reason;
}

std::string runWarningText(const RunWarning& warning)
{
    std::string text = atLine(warning.line);
    // Without a default label the compiler can point out a kind that is added later but not
    // handled here. Until it is handled, such a kind yields the line prefix alone.
    switch (warning.kind) {
    case RunWarning::Kind::NumberCut:
        return text + "число обрезано до десяти символов: " + warning.full + " → " + warning.written;
    case RunWarning::Kind::IncrementalBlock:
        return text + "G91: приращения X и Y преобразованы как абсолютные координаты";
    case RunWarning::Kind::AbsoluteAfterG91:
        return text + "G90 после G91: текущая точка преобразования не совпадает с точкой станка";
    }
    return text;
}

std::string runWarningCountText(int64_t count)
{
    return "всего предупреждений: " + std::to_string(count);
}

std::string dataTooLargeReason(uint64_t limit)
{
    return "данные больше предела в " + std::to_string(limit) + " байт";
}

std::string fileTooLargeReason(uint64_t size, uint64_t limit)
{
    return "файл размером " + std::to_string(size) + " байт больше предела в " + std::to_string(limit) +
           " байт";
}

// Takes an errno value. An error outside the list gives nullopt rather than a general phrase, so
// the caller has to supply its own reason for it.
std::optional<std::string_view> russianSystemReason(int error)
{
    switch (error) {
    case ENOENT:
        return "нет такого файла или папки";
    // Both codes mean a refusal to the user, so they share one text, the same one
    // settingNotSavedMessage() uses.
    case EACCES:
    case EPERM:
        return kNoAccessReason;
    case ENOSPC:
        return "нет места на диске";
    case EROFS:
        return "файловая система только для чтения";
    case EISDIR:
        return "это папка";
    case EMFILE:
    case ENFILE:
        return "открыто слишком много файлов";
    case EFBIG:
        return "файл слишком велик";
    default:
        return std::nullopt;
    }
}

std::string dialectMismatchQuestion(std::string_view textDialect, std::string_view conversionCaption)
{
    return "Программа похожа на " + std::string(textDialect) + ", а выбрано преобразование " +
           std::string(conversionCaption) + ". Продолжить?";
}

std::string parametersText(std::string_view conversionCaption)
{
    return " Параметры: " + std::string(conversionCaption);
}

std::string progressText(int percent)
{
    return " Выполнено " + std::to_string(percent) + " %";
}

std::string replacedStatus(std::size_t count)
{
    return " Заменено: " + std::to_string(count);
}

// The three extents arrive as finished text, so this function neither rounds them nor checks their
// order.
std::string pathExtentsText(std::string_view x, std::string_view y, std::string_view z)
{
    return "Габариты X " + std::string(x) + ", Y " + std::string(y) + ", Z " + std::string(z);
}

std::string feedLengthText(std::string_view millimetres)
{
    return "рабочий ход " + std::string(millimetres) + " мм";
}

std::string rapidLengthText(std::string_view millimetres)
{
    return "холостой " + std::string(millimetres) + " мм";
}

std::string feedTimeText(std::string_view minutes)
{
    return "≈ " + std::string(minutes) + " мин";
}

std::string untimedFeedText(std::string_view millimetres)
{
    return "без F " + std::string(millimetres) + " мм";
}

// The two radii are the distances from the arc's centre to its ends. On a true circle they are
// equal, so showing both tells the user how far the end is off.
std::string arcOffCircleText(std::string_view startRadius, std::string_view endRadius)
{
    return "конец дуги не на её окружности: радиус " + std::string(startRadius) + " в начале, " +
           std::string(endRadius) + " в конце";
}

// A circle through both ends needs a radius of at least half the distance between them. Ends 10 mm
// apart need 5, so a radius of 4 leads to this text, which also tells the user that a semicircle
// was drawn instead.
std::string radiusTooShortText(std::string_view radius, std::string_view halfChord)
{
    return "радиус дуги " + std::string(radius) + " меньше половины хорды (" + std::string(halfChord) +
           "): нарисована полуокружность";
}

std::string unreadableNumberText(std::string_view letter, std::string_view number, bool outOfRange)
{
    // The closing mark carries the space before the reason. Letter X with "1e999" out of range
    // gives X: «1e999» за пределами диапазона чисел.
    return std::string(letter) + ": " + quoted(number, "«", "» ") +
           (outOfRange ? "за пределами диапазона чисел" : "не является числом");
}

std::string findingsHeading(std::size_t total, std::size_t shown)
{
    std::string text = "Замечания: " + std::to_string(total);
    // The bracket appears only when the list was cut: 120 findings with 100 shown give "Замечания:
    // 120 (показаны первые 100)", while 5 of 5 give the total alone.
    if (shown < total)
        text += " (показаны первые " + std::to_string(shown) + ")";
    return text;
}

std::string pathChangedText(int64_t line)
{
    return "Траектория изменена: строка " + std::to_string(line);
}

std::string pathUndecidedText(std::size_t findings, int64_t firstLine)
{
    return "Траектория не проверена: в исходной программе замечаний " + std::to_string(findings) +
           ", первое в строке " + std::to_string(firstLine);
}

// Starts in lower case and does not name its own line, because leadInChangedQuestion() puts the
// text after a colon that follows the line number.
std::string leadInText(std::string_view words, int64_t nextLine, std::string_view towards)
{
    return "блок коррекции задаёт " + std::string(words) + ", а следующий ход (строка " +
           std::to_string(nextLine) + ") уходит в сторону " + std::string(towards);
}

std::string leadInChangedQuestion(int64_t line, int64_t sourceLine, std::string_view words, int64_t nextLine,
                                  std::string_view towards)
{
    // A source line of zero or less leaves the bracket out, as in pathChangedQuestion().
    const std::string where =
        sourceLine > 0 ? " (до обработки строка " + std::to_string(sourceLine) + ")" : std::string();
    return "Преобразование изменило траекторию: строка " + std::to_string(line) + where + ": " +
           leadInText(words, nextLine, towards);
}

// Straight moves use only `end`; `start` and `centre` matter for arcs alone. The compensation
// prefix goes in front of every kind.
std::string pathPieceText(PathPieceKind kind, bool compensation, bool fullCircle, std::string_view start,
                          std::string_view end, std::string_view centre)
{
    std::string text = compensation ? "блок коррекции, " : "";
    switch (kind) {
    case PathPieceKind::Rapid:
        return text + "ускоренный ход в " + std::string(end);
    case PathPieceKind::Feed:
        return text + "прямая в " + std::string(end);
    case PathPieceKind::ArcCw:
    case PathPieceKind::ArcCcw:
        // Arcs leave the switch instead of returning, since both directions share the wording
        // below.
        break;
    }
    const std::string direction = kind == PathPieceKind::ArcCw ? "по часовой" : "против часовой";
    // A full circle ends where it starts, so one point is named. Otherwise an ArcCw from "X0 Y0"
    // to "X10 Y0" about "X5 Y0" reads: дуга по часовой из X0 Y0 в X10 Y0, центр X5 Y0.
    text += fullCircle ? "окружность " + direction + " в " + std::string(end)
                       : "дуга " + direction + " из " + std::string(start) + " в " + std::string(end);
    return text + ", центр " + std::string(centre);
}

std::string pathChangedQuestion(int64_t line, int64_t sourceLine, std::string_view before,
                                std::string_view after, std::string_view distance)
{
    // A source that has ended names no line.
    const std::string where =
        sourceLine > 0 ? " (до обработки строка " + std::to_string(sourceLine) + ")" : std::string();
    return "Преобразование изменило траекторию: строка " + std::to_string(line) + where +
           ".\nДо обработки: " + std::string(before) + "\nПосле: " + std::string(after) +
           "\nРасхождение: " + std::string(distance);
}

std::string settingNotTextMessage(std::string_view name, std::string_view place)
{
    return "Значение \"" + std::string(name) + "\" в " + std::string(place) + " не является строкой";
}

// SettingsStore passes true for QSettings::AccessError. The other error QSettings reports is a
// format error, which is why the second reason is a fixed text.
std::string settingNotSavedMessage(std::string_view name, std::string_view place, bool accessDenied)
{
    return "Не удалось сохранить значение \"" + std::string(name) + "\" в " + std::string(place) + ": " +
           std::string(accessDenied ? kNoAccessReason : std::string_view("неверный формат"));
}

std::string recentFilesNotSavedMessage(std::string_view place)
{
    return "Не удалось сохранить список последних файлов в " + std::string(place);
}

std::string splitDoneMessage(std::string_view folder)
{
    return std::string(kSplitDoneMessage) + "\n Части записаны в папку " + std::string(folder) + " ";
}

// The typed text is repeated as entered, so the user sees exactly what was not accepted.
std::string partSizeNotWholeMessage(std::string_view typed)
{
    std::string message = "\"";
    message.append(typed).append("\" не является целым числом: размер части задаётся целым числом Кбайт");
    return message;
}

std::string partSizeOutOfRangeMessage(int64_t maxKb)
{
    return " Размер части должен быть от 0 до " + std::to_string(maxKb) + " Кбайт ";
}

std::string sendStartedLog(std::string_view source, uint64_t bytes)
{
    return quoted(source, "Отправка: ", ", ") + std::to_string(bytes) + " байт";
}

std::string profileSavedLog(std::string_view name)
{
    return quoted(name, "Профиль «", "» сохранён");
}

std::string profilesRewriteQuestion(std::size_t skipped)
{
    return "В файле профилей не прочитано записей или строк: " + std::to_string(skipped) +
           " (они названы в журнале). Файл будет записан без них. Сохранить профиль?";
}

std::string receivedSavedLog(std::string_view path)
{
    // The empty closing mark lets the line end with the path itself, with nothing after it that
    // could be taken for part of the name.
    return quoted(path, "Принятая программа записана в файл ", "");
}

std::string sevenBitRefusedText(int64_t line, std::string_view character)
{
    // A line of zero or less stands for the start or end of the tape, where there is no program
    // line to name.
    const std::string where =
        line > 0 ? "строка " + std::to_string(line) : std::string("начало или конец ленты");
    return where + ": символ «" + std::string(character) + "» нельзя передать при 7 битах данных";
}

std::string sendProgressText(int64_t line, int64_t lines, uint64_t bytes, std::string_view elapsed,
                             std::string_view remaining)
{
    std::string text = "строка " + std::to_string(line) + " из " + std::to_string(lines) + ", " +
                       std::to_string(bytes) + " байт, " + std::string(elapsed);
    // An empty `remaining` means that no estimate is given, and the phrase is left out together
    // with its comma.
    if (!remaining.empty())
        text += ", осталось " + std::string(remaining);
    return text;
}

std::string sendDoneText(int64_t lines, uint64_t bytes, std::string_view elapsed)
{
    return "Передано: строк " + std::to_string(lines) + ", байт " + std::to_string(bytes) + " за " +
           std::string(elapsed);
}

// Here `line` is printed as the number of lines already sent, not as the line where sending
// stopped; sendPortLostText() uses it the same way.
std::string sendCancelledText(int64_t line, int64_t lines)
{
    return "Передача отменена: передано строк " + std::to_string(line) + " из " + std::to_string(lines);
}

std::string sendPortLostText(std::string_view device, std::string_view reason, int64_t line, int64_t lines)
{
    return "Порт " + std::string(device) + " пропал во время передачи (" + std::string(reason) +
           "): передано строк " + std::to_string(line) + " из " + std::to_string(lines);
}

namespace {

std::string receivedCounts(int64_t lines, uint64_t bytes)
{
    return "строк " + std::to_string(lines) + ", байт " + std::to_string(bytes);
}

} // namespace

// Takes the bytes before the lines, unlike receivedCounts() and the other receive texts. Both are
// integers that convert silently, so swapped arguments would compile and show the wrong counts.
std::string receiveProgressText(uint64_t bytes, int64_t lines, std::string_view elapsed)
{
    return "принято " + receivedCounts(lines, bytes) + ", " + std::string(elapsed);
}

std::string receiveDoneText(int64_t lines, uint64_t bytes)
{
    return "Программа принята: " + receivedCounts(lines, bytes);
}

// Says that the machine fell silent before the program ended, so the counts cover a partial
// program; receiveDoneText() is for a complete one.
std::string receiveIdleText(int64_t lines, uint64_t bytes)
{
    return "Станок замолчал до конца программы: принято " + receivedCounts(lines, bytes);
}

std::string receiveCancelledText(int64_t lines, uint64_t bytes)
{
    return "Приём отменён: принято " + receivedCounts(lines, bytes);
}

std::string receivePortLostText(std::string_view device, std::string_view reason, int64_t lines,
                                uint64_t bytes)
{
    return "Порт " + std::string(device) + " пропал во время приёма (" + std::string(reason) + "): принято " +
           receivedCounts(lines, bytes);
}

std::string portOpenFailedText(std::string_view device, std::string_view reason)
{
    return "Не удалось открыть порт " + std::string(device) + ": " + std::string(reason);
}

std::string portSettingRefusedText(std::string_view device, std::string_view setting, std::string_view reason)
{
    return "Порт " + std::string(device) + " не принимает настройку «" + std::string(setting) +
           "»: " + std::string(reason);
}

std::string profileProblemText(std::string_view file, int64_t line, std::string_view profile,
                               std::string_view what)
{
    std::string text = std::string(file) + ", строка " + std::to_string(line) + ": ";
    // A problem that belongs to no profile is passed with an empty name and reads as file, line
    // and reason only.
    if (!profile.empty())
        text += "профиль «" + std::string(profile) + "»: ";
    return text + std::string(what);
}

// Starts in lower case so that it can serve as the last part of profileProblemText(). It reports
// that the key alone is skipped, whereas profileBadValue() reports that the whole profile is.
std::string profileUnknownKey(std::string_view key)
{
    return "неизвестный ключ «" + std::string(key) + "»: пропущен";
}

std::string profileBadValue(std::string_view key, std::string_view value)
{
    return "значение «" + std::string(value) + "» не подходит для «" + std::string(key) +
           "»: профиль пропущен";
}

} // namespace prelvan
