#pragma once

#include "settings/registrystore.h"

#include <QLocale>

// The interface's language comes from the user's choice in the settings store
// and takes effect at the next start.
namespace InterfaceLanguages {

// Russian or English, never System: English locales get English, every other
// locale and the C locale get Russian.
InterfaceLanguage effective(InterfaceLanguage choice, const QLocale &system = QLocale::system());

// Installs Qt's own translation of its dialogs and buttons and, for English,
// the program's, on the running application; returns the language in use.
// The choice is the one the store holds (a store that cannot be read counts as
// "as the system"), so the window and tarnisol-batch always agree.
InterfaceLanguage install(const RegistryStore &store);
InterfaceLanguage install(InterfaceLanguage choice);

// The language installed last: Russian, the sources' own, until one is.
InterfaceLanguage current();

} // namespace InterfaceLanguages
