#include "common/UserMessages.h"

namespace prelvan {

namespace {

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

std::string replacedStatus(std::size_t count)
{
    return " Заменено: " + std::to_string(count);
}

std::string settingNotTextMessage(std::string_view name, std::string_view place)
{
    return "Значение \"" + std::string(name) + "\" в " + std::string(place) + " не является строкой";
}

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

std::string partSizeOutOfRangeMessage(int64_t maxKb)
{
    return " Размер части должен быть от 0 до " + std::to_string(maxKb) + " Кбайт ";
}

} // namespace prelvan
