/*
 * Builds the messages whose wording depends on a line number, a path, a caption or another value,
 * by joining fixed UTF-8 Russian text with the arguments. The functions share no state and return
 * strings that own their text, so the views passed in need to live just for the call. Arguments go
 * in as given, without escaping or shortening. A piece text is worded to serve as one side of the
 * changed-path question.
 */
#include "common/UserMessages.h"

namespace prelvan {

namespace {

// Ends with a full stop and no blank, so each caller's tail has to start with one.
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

std::string failedAtLine(int64_t line, std::string_view reason)
{
    return "Строка " + std::to_string(line) + ": " + std::string(reason);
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

std::string pathChangedText(int64_t line)
{
    return "Траектория изменена: строка " + std::to_string(line);
}

// The count stands behind its noun, so the wording fits any number without choosing a Russian
// plural form: "замечаний 1", "замечаний 5".
std::string pathUndecidedText(std::size_t findings, int64_t firstLine)
{
    return "Траектория не проверена: в исходной программе замечаний " + std::to_string(findings) +
           ", первое в строке " + std::to_string(firstLine);
}

std::string pathCompensationDoubtText(int64_t line)
{
    return "Траектория совпадает, но направление коррекции под вопросом: строка " + std::to_string(line);
}

std::string pathPieceText(PathPieceKind kind, bool compensation, bool fullCircle, std::string_view start,
                          std::string_view end, std::string_view centre)
{
    std::string text = compensation ? "блок коррекции, " : "";
    switch (kind) {
    // Straight moves return from inside the switch and name just their end, so start, centre and
    // fullCircle have no effect on them; both arc kinds break out to the shared wording below.
    case PathPieceKind::Rapid:
        return text + "ускоренный ход в " + std::string(end);
    case PathPieceKind::Feed:
        return text + "прямая в " + std::string(end);
    case PathPieceKind::ArcCw:
    case PathPieceKind::ArcCcw:
        break;
    }
    const std::string direction = kind == PathPieceKind::ArcCw ? "по часовой" : "против часовой";
    // A full circle ends where it starts, so one point is named instead of two. A clockwise arc
    // with start "X0 Y0", end "X10 Y0" and centre "X5 Y0" reads "дуга по часовой из X0 Y0 в X10
    // Y0, центр X5 Y0".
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

// Anything other than a denied access is worded as a wrong format.
std::string settingNotSavedMessage(std::string_view name, std::string_view place, bool accessDenied)
{
    return "Не удалось сохранить значение \"" + std::string(name) + "\" в " + std::string(place) + ": " +
           (accessDenied ? "нет доступа" : "неверный формат");
}

std::string recentFilesNotSavedMessage(std::string_view place)
{
    return "Не удалось сохранить список последних файлов в " + std::string(place);
}

std::string splitDoneMessage(std::string_view folder)
{
    return std::string(kSplitDoneMessage) + "\n Части записаны в папку " + std::string(folder) + " ";
}

std::string partSizeNotWholeMessage(std::string_view typed)
{
    std::string message = "\"";
    message.append(typed).append("\" не является целым числом: размер части задаётся целым числом Кбайт");
    return message;
}

// Names both ends as allowed, so the range check behind it has to accept 0 and maxKb themselves.
std::string partSizeOutOfRangeMessage(int64_t maxKb)
{
    return " Размер части должен быть от 0 до " + std::to_string(maxKb) + " Кбайт ";
}

} // namespace prelvan
