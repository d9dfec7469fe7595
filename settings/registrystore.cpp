/*
 * Keeps the program's lasting values in a QSettings store and turns each one back into a typed
 * answer. An access runs checkFile, then openStore, then works on a QSettings object that lives
 * only for that call, so the class holds no values between calls and its path is its whole state.
 * Getters go through read, directly or by way of readString and readSwitch, and setters through
 * write. Printer corrections are the exception on reading: storedCorrections fetches their group
 * as raw text and correctionFrom parses each entry. Failures surface as SleeveError, except where
 * a reader settles for a default.
 */
#include "settings/registrystore.h"

#include "files/fileaccess.h"
#include "settings/inifile.h"
#include "files/sleeveerror.h"

#include <QCoreApplication>
#include <QSettings>
#include <QStandardPaths>
#include <memory>
#include <utility>

// These names are part of the stored format: under a changed name, a value already stored would
// read as missing.
const QString RegistryStore::TemplateKey = QStringLiteral("Шаблон");
const QString RegistryStore::InstallDirKey = QStringLiteral("InstallDir");
const QString RegistryStore::RecentDocumentsKey = QStringLiteral("RecentDocuments");
const QString RegistryStore::FitTextKey = QStringLiteral("FitText");
const QString RegistryStore::AskGrowKey = QStringLiteral("AskGrowRows");
const QString RegistryStore::GrowKey = QStringLiteral("GrowRows");
const QString RegistryStore::LanguageKey = QStringLiteral("Language");
const QString RegistryStore::PaperKey = QStringLiteral("Paper");
const QString RegistryStore::CorrectionsGroup = QStringLiteral("PrinterCorrections");

namespace {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(RegistryStore)
};

// A path opens that file as ini; an empty one means the platform's own place. Off Windows the
// default constructor fills m_path, so the last return is reached only when an empty path was
// handed in.
std::unique_ptr<QSettings> openStore(const QString &path)
{
    if (!path.isEmpty())
        return std::make_unique<QSettings>(path, QSettings::IniFormat);
#ifdef Q_OS_WIN
    return std::make_unique<QSettings>(QStringLiteral("HKEY_CURRENT_USER\\Software\\Tarnisol"),
                                       QSettings::NativeFormat);
#else
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                       QStringLiteral("Tarnisol"), QStringLiteral("Tarnisol"));
#endif
}

// Searched both ways: interfaceLanguage finds the language by its text, setInterfaceLanguage the
// text by its language. A language without a row here would be written as nothing at all.
const std::pair<InterfaceLanguage, const char *> LanguageNames[] = {
    {InterfaceLanguage::System, "system"}, {InterfaceLanguage::Russian, "ru"}, {InterfaceLanguage::English, "en"}};

} // namespace

// On Windows m_path stays empty, which openStore takes as the registry and checkFile as no file to
// check.
RegistryStore::RegistryStore()
{
#ifndef Q_OS_WIN
    // Where QSettings keeps the user's ini store, found without reading it:
    // the file is checked before anything opens it. Like QSettings, the place
    // is settled once for the run.
    static const QString userStore = IniFile::userSettingsFolder() + QStringLiteral("/Tarnisol.ini");
    m_path = userStore;
#endif
}

RegistryStore::RegistryStore(const QString &iniPath) : m_path(iniPath) {}

void RegistryStore::checkFile() const
{
    // QSettings reads whatever it is given: a FIFO would block the program for good.
    const QString problem = m_path.isEmpty() ? QString() : FileAccess::readProblem(m_path, FileAccess::SettingsLimit);
    if (!problem.isEmpty())
        throw SleeveError(Text::tr("Хранилище настроек «%1» не прочитано: %2.").arg(m_path, problem));
}

// A key that is not there gives an invalid QVariant, by which callers tell a missing value from a
// stored one.
QVariant RegistryStore::read(const QString &key) const
{
    checkFile();
    const auto store = openStore(m_path);
    // QSettings reports a malformed ini file through its status and does not throw, so without
    // this test a damaged file would pass for one whose values are missing.
    if (store->status() == QSettings::FormatError)
        throw SleeveError(Text::tr("Хранилище настроек «%1» повреждено.").arg(store->fileName()));
    return store->value(key);
}

QString RegistryStore::readString(const QString &key) const
{
    const QVariant value = read(key);
    if (!value.isValid())
        return {};
    // The type must match exactly, with no conversion: a registry number is refused, and so is
    // unquoted ini text with a comma, which QSettings returns as a list.
    if (value.userType() != QMetaType::QString)
        throw SleeveError(Text::tr("Значение «%1» в хранилище настроек не является строкой.").arg(key));
    return value.toString();
}

void RegistryStore::write(const QString &key, const QVariant &value)
{
    checkFile();
    const auto store = openStore(m_path);
    store->setValue(key, value);
    // For an ini file setValue changes memory only. Syncing now lets the status below tell whether
    // the value was written; left to the destructor, a failure would go unreported.
    store->sync();
    if (store->status() != QSettings::NoError)
        throw SleeveError(Text::tr("Не удалось записать значение «%1» в «%2».").arg(key, store->fileName()));
}

void RegistryStore::remove(const QString &key)
{
    checkFile();
    const auto store = openStore(m_path);
    // A key that is not stored is no error: nothing changes and the call succeeds.
    store->remove(key);
    store->sync();
    if (store->status() != QSettings::NoError)
        throw SleeveError(Text::tr("Не удалось записать значение «%1» в «%2».").arg(key, store->fileName()));
}

QString RegistryStore::templatePath() const
{
    return readString(TemplateKey);
}

void RegistryStore::setTemplatePath(const QString &path)
{
    write(TemplateKey, path);
}

bool RegistryStore::fitText() const
{
    return readSwitch(FitTextKey, true);
}

bool RegistryStore::askToGrow() const
{
    return readSwitch(AskGrowKey, true);
}

void RegistryStore::setAskToGrow(bool on)
{
    // Written as a number, since an ini file would keep a bool as "true" or "false", which
    // readSwitch refuses.
    write(AskGrowKey, on ? 1 : 0);
}

bool RegistryStore::growAnswer() const
{
    return readSwitch(GrowKey, false);
}

void RegistryStore::setGrowAnswer(bool grow)
{
    write(GrowKey, grow ? 1 : 0);
}

bool RegistryStore::readSwitch(const QString &key, bool missing) const
{
    const QVariant value = read(key);
    if (!value.isValid())
        return missing;
    // The registry holds a number, the ini file its text.
    const QString text = value.toString().trimmed();
    // Only the surrounding blanks are forgiven: "01" or "true" ends in the exception below.
    if (text == QLatin1String("1"))
        return true;
    if (text == QLatin1String("0"))
        return false;
    throw SleeveError(Text::tr("Значение «%1» в хранилище настроек должно быть 0 или 1, а не «%2».")
                          .arg(key, quotedValue(text)));
}

void RegistryStore::setFitText(bool on)
{
    write(FitTextKey, on ? 1 : 0);
}

QString RegistryStore::installDir() const
{
    return readString(InstallDirKey);
}

void RegistryStore::setInstallDir(const QString &dir)
{
    write(InstallDirKey, dir);
}

QStringList RegistryStore::recentDocuments() const
{
    // A damaged store reads as no recent documents: the list is a convenience.
    // Yet it is checked as every read is: a FIFO would hold the window for good.
    QVariant value;
    try {
        value = read(RecentDocumentsKey);
    } catch (const SleeveError &) {
        return {};
    }
    // One path alone comes back from an ini file as a plain string.
    if (value.userType() == QMetaType::QString)
        return {value.toString()};
    // A missing key ends here too, as an invalid value is of neither type.
    if (value.userType() != QMetaType::QStringList)
        return {};
    QStringList paths = value.toStringList();
    // A null QString equals an empty one, so this drops every empty entry. It comes before the
    // cut, or an empty entry would use up one of the eight places.
    paths.removeAll(QString());
    return paths.mid(0, RecentDocumentsLimit);
}

void RegistryStore::addRecentDocument(const QString &path)
{
    QStringList paths = recentDocuments();
    paths.removeAll(path);
    paths.prepend(path);
    write(RecentDocumentsKey, paths.mid(0, RecentDocumentsLimit));
}

void RegistryStore::removeRecentDocument(const QString &path)
{
    QStringList paths = recentDocuments();
    // The store is written only if an entry went, so an unknown path leaves it untouched.
    if (paths.removeAll(path) > 0)
        write(RecentDocumentsKey, paths);
}

InterfaceLanguage RegistryStore::interfaceLanguage() const
{
    // A value that is no string still throws here; only unknown text falls through to System. The
    // match is exact, so "EN" counts as unknown.
    const QString name = readString(LanguageKey);
    for (const auto &[language, stored] : LanguageNames)
        if (name == QLatin1String(stored))
            return language;
    return InterfaceLanguage::System;
}

void RegistryStore::setInterfaceLanguage(InterfaceLanguage language)
{
    for (const auto &[known, stored] : LanguageNames)
        if (known == language)
            write(LanguageKey, QString::fromLatin1(stored));
}

// Unknown names are dealt with here, on reading: setPaper stores whatever it is given.
QString RegistryStore::paper() const
{
    const QString name = readString(PaperKey);
    if (name == QLatin1String("a4") || name == QLatin1String("letter"))
        return name;
    return QStringLiteral("printer");
}

void RegistryStore::setPaper(const QString &paper)
{
    write(PaperKey, paper);
}

namespace {

// Written with "." whatever the user's locale, as the batch tool reads them.
std::optional<PrinterCorrection> correctionFrom(const QString &text)
{
    // Extra spaces between the words are skipped. "1.5 -2 99.5 100.2" gives dx 1.5, dy -2, lx 99.5
    // and ly 100.2; three words or five give no correction.
    const QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    PrinterCorrection c;
    bool ok = words.size() == 4;
    double *fields[] = {&c.dx, &c.dy, &c.lx, &c.ly};
    // ok starts as the word count's verdict, so a wrong count never indexes the list, and the
    // first word that is no number ends the loop.
    for (int i = 0; ok && i < 4; ++i)
        *fields[i] = words[i].toDouble(&ok);
    if (!ok || !c.problem().isEmpty())
        return std::nullopt;
    return c;
}

} // namespace

// Hands the texts out unparsed, so that each caller decides what a damaged entry means to it.
QMap<QString, QString> RegistryStore::storedCorrections() const
{
    checkFile();
    const auto store = openStore(m_path);
    if (store->status() == QSettings::FormatError)
        throw SleeveError(Text::tr("Хранилище настроек «%1» повреждено.").arg(store->fileName()));
    QMap<QString, QString> texts;
    // Inside the group childKeys gives bare queue names, without the prefix. The group needs no
    // closing, as the QSettings object ends with this call.
    store->beginGroup(CorrectionsGroup);
    for (const QString &printer : store->childKeys())
        texts.insert(printer, store->value(printer).toString());
    return texts;
}

QString RegistryStore::damagedCorrection(const QString &printer, const QString &text)
{
    return Text::tr("Поправка принтера «%1» в хранилище настроек повреждена: «%2».").arg(printer, quotedValue(text));
}

// Messages are added to `damaged` in order of queue name, after whatever it already holds; with a
// null pointer bad entries are skipped silently. A store that cannot be read as a whole still
// throws.
QMap<QString, PrinterCorrection> RegistryStore::printerCorrections(QStringList *damaged) const
{
    QMap<QString, PrinterCorrection> corrections;
    const QMap<QString, QString> texts = storedCorrections();
    for (auto it = texts.begin(); it != texts.end(); ++it) {
        if (const std::optional<PrinterCorrection> c = correctionFrom(*it))
            corrections.insert(it.key(), *c);
        else if (damaged)
            damaged->append(damagedCorrection(it.key(), *it));
    }
    return corrections;
}

std::optional<PrinterCorrection> RegistryStore::printerCorrection(const QString &printer) const
{
    const QMap<QString, QString> texts = storedCorrections();
    const auto found = texts.find(printer);
    if (found == texts.end())
        return std::nullopt;
    // Only this printer's text is parsed, so another queue's damaged entry does not get in the
    // way.
    const std::optional<PrinterCorrection> c = correctionFrom(*found);
    if (!c)
        throw SleeveError(damagedCorrection(printer, *found));
    return c;
}

void RegistryStore::setPrinterCorrection(const QString &printer, const PrinterCorrection &c)
{
    // The same test that correctionFrom applies on reading, made before anything is stored.
    const QString problem = c.problem();
    if (!problem.isEmpty())
        throw SleeveError(problem);
    // The order must be the one correctionFrom reads. QString::number keeps six significant
    // digits: 100.25 is stored as it is, 1.2345678 as "1.23457".
    const QStringList words{QString::number(c.dx), QString::number(c.dy), QString::number(c.lx),
                            QString::number(c.ly)};
    write(CorrectionsGroup + QLatin1Char('/') + printer, words.join(QLatin1Char(' ')));
}

void RegistryStore::removePrinterCorrection(const QString &printer)
{
    remove(CorrectionsGroup + QLatin1Char('/') + printer);
}
