/*
 * Loads the French texts and installs them in the application; the overload without a folder only
 * supplies Qt's own.
 */
#include "QtTranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QString>
#include <QTranslator>

QTranslator* InstallQtTranslation()
{
    return InstallQtTranslation(QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

QTranslator* InstallQtTranslation(const QString& folder)
{
    auto* translator = new QTranslator(QCoreApplication::instance());
    // Installation is tried only after a successful load; if either fails, the translator is
    // freed.
    if (!translator->load(QStringLiteral("qtbase_fr"), folder)
        || !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return nullptr;
    }
    return translator;
}
