
class QCoreApplication;

namespace prelvan {

#pragma once

// Loads Qt's own Russian texts (the file, print, page set-up and font dialogs, the message box
// buttons) and the editor's context menu whatever the system's language, since the whole program
// speaks Russian. false when Qt's translation files are not installed; the dialogs then stay in
// English.
bool installQtTranslation(QCoreApplication& application);

} // namespace prelvan
