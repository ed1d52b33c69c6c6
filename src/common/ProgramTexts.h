#pragma once

#include <string_view>

namespace prelvan {

// The fixed texts that the windows and prelvan-cli both show, word for word as the program has
// always shown them (UTF-8, blanks included). Only such texts live here: what a command says
// about its own work is worded by each front end (widgets/WindowTexts.h, cli/CliTexts.h).

inline constexpr std::string_view kProgramTitle = "Прелван 1.6";

// Refusals of a processing run.
inline constexpr std::string_view kNothingChosenMessage = " Обработка не задана ";
inline constexpr std::string_view kEmptyEditorMessage = " В поле редактирования пусто ";

// A split of an empty text: the window puts it into the editor, the command line prints it.
inline constexpr std::string_view kSplitEmptyTextMessage =
    " Ошибка в редакторе: Возможно в поле редактирования пусто или одни пробелы";

} // namespace prelvan
