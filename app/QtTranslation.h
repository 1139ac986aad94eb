#pragma once

class QString;
class QTranslator;

// Qt's own texts (the edit boxes' context menus, the standard dialogs) in French whatever the
// user's locale: loads qtbase_fr.qm from the folder, by default Qt's translations folder, and
// installs it in the application, which owns it. Returns the installed translator, or null when
// the file is missing or unreadable: Qt's texts then stay English, and nothing is said.
QTranslator* InstallQtTranslation();
QTranslator* InstallQtTranslation(const QString& folder);
