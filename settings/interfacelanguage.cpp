#include "settings/interfacelanguage.h"

#include "files/sleeveerror.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace InterfaceLanguages {

InterfaceLanguage effective(InterfaceLanguage choice, const QLocale &system)
{
    if (choice != InterfaceLanguage::System)
        return choice;
    // The messages' language: LC_MESSAGES, LANGUAGE or LANG, where numbers
    // would follow LC_NUMERIC.
    const QString first = system.uiLanguages().value(0);
    const QLocale messages = first.isEmpty() ? system : QLocale(first);
    return messages.language() == QLocale::English ? InterfaceLanguage::English : InterfaceLanguage::Russian;
}

namespace {

InterfaceLanguage installed = InterfaceLanguage::Russian;

void installTranslator(const QString &file, const QString &folder)
{
    auto *translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(file, folder) || !QCoreApplication::installTranslator(translator))
        delete translator;
}

} // namespace

InterfaceLanguage install(InterfaceLanguage choice)
{
    const InterfaceLanguage language = effective(choice);
    const bool english = language == InterfaceLanguage::English;
    const QLocale locale(english ? QLocale::English : QLocale::Russian, english ? QLocale::UnitedKingdom
                                                                                : QLocale::Russia);
    // Numbers (the format dialog's size) and the file types in Qt's dialogs
    // follow the interface's language too.
    if (QLocale().language() != locale.language())
        QLocale::setDefault(locale);
    const QString qtFolder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    installTranslator(QStringLiteral("qtbase_") + (english ? QStringLiteral("en") : QStringLiteral("ru")), qtFolder);
    // The program's texts are Russian in the source: only English needs a
    // translation. Russian mends the few gaps in Qt's own.
    installTranslator(english ? QStringLiteral("tarnisol_en") : QStringLiteral("tarnisol_qt_ru"),
                      QStringLiteral(":/i18n"));
    installed = language;
    return language;
}

InterfaceLanguage current()
{
    return installed;
}

InterfaceLanguage install(const RegistryStore &store)
{
    InterfaceLanguage choice = InterfaceLanguage::System;
    try {
        choice = store.interfaceLanguage();
    } catch (const SleeveError &) {
        // The window reports a damaged store where it reads the template.
    }
    return install(choice);
}

} // namespace InterfaceLanguages
