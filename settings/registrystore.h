#pragma once

#include "settings/printercorrection.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

// The language of the interface. The program speaks Russian as it always has;
// an English translation serves those who do not read it.
enum class InterfaceLanguage { System, Russian, English };

// The program's values that outlive a run: the template document ("Шаблон"),
// the program folder ("InstallDir"), whether text shrinks to fit its cell
// ("FitText", 1 or 0; on when missing), whether a list too long for the
// sleeve asks to grow the row count ("AskGrowRows", on when missing) and the
// answer given with "Больше не спрашивать" ("GrowRows"), the recent documents,
// the interface language ("Language"), the paper ("Paper") and each printer's
// correction ("PrinterCorrections/QUEUE"). On Windows they are the registry values
// under HKEY_CURRENT_USER\Software\Tarnisol; elsewhere an ini file in the
// user's config folder holds the same names.
class RegistryStore
{
public:
    RegistryStore();
    // Tests point the store at a file of their own.
    explicit RegistryStore(const QString &iniPath);

    static const QString TemplateKey;   // "Шаблон"
    static const QString InstallDirKey; // "InstallDir"
    static const QString FitTextKey;    // "FitText"
    static const QString AskGrowKey;    // "AskGrowRows"
    static const QString GrowKey;       // "GrowRows"
    static const QString RecentDocumentsKey; // "RecentDocuments"
    static constexpr int RecentDocumentsLimit = 8;
    static const QString LanguageKey;   // "Language": "system", "ru" or "en"
    static const QString PaperKey;      // "Paper": "printer", "a4" or "letter"
    static const QString CorrectionsGroup; // "PrinterCorrections": "DX DY LX LY" by queue name

    // A missing value reads as empty; a value that is no string, and a store
    // that is no regular file or is far too large, throw SleeveError.
    QString templatePath() const;
    // Throws SleeveError when the store cannot be written.
    void setTemplatePath(const QString &path);
    // A value other than 0 or 1 throws SleeveError.
    bool fitText() const;
    void setFitText(bool on);
    // The same for the grow question: asked unless turned off, and then the
    // answer it was turned off with ("Оставить как есть" when missing).
    bool askToGrow() const;
    void setAskToGrow(bool on);
    bool growAnswer() const;
    void setGrowAnswer(bool grow);
    QString installDir() const;
    void setInstallDir(const QString &dir);
    // Stored as "system", "ru" or "en"; a missing or unknown value is the system's language.
    InterfaceLanguage interfaceLanguage() const;
    void setInterfaceLanguage(InterfaceLanguage language);

    // "Бумага" as stored: "printer", "a4" or "letter"; a missing or unknown
    // value is "printer".
    QString paper() const;
    void setPaper(const QString &paper);

    // Every printer's correction by its queue name. An entry that is no
    // correction is left out, and said why in `damaged`: it fails only its
    // own printer.
    QMap<QString, PrinterCorrection> printerCorrections(QStringList *damaged = nullptr) const;
    // The correction of `printer`, none when it has none. An entry that is
    // no correction throws SleeveError: a print must not go out uncorrected
    // without a word.
    std::optional<PrinterCorrection> printerCorrection(const QString &printer) const;
    // The queues that have an entry, damaged or not.
    QStringList correctedPrinters() const { return storedCorrections().keys(); }
    // Both throw SleeveError when the values are no correction or the store
    // cannot be written.
    void setPrinterCorrection(const QString &printer, const PrinterCorrection &correction);
    void removePrinterCorrection(const QString &printer);

    // "Последние документы", newest first. A value that is no list reads as empty.
    QStringList recentDocuments() const;
    // `path` becomes the newest; an older entry of the same file goes, and so
    // does the ninth. Both throw SleeveError when the store cannot be written.
    void addRecentDocument(const QString &path);
    void removeRecentDocument(const QString &path);

    QString location() const { return m_path; }

private:
    // Throws SleeveError when the store is no regular file or is far too large.
    void checkFile() const;
    QString readString(const QString &key) const;
    // 1 or 0; `missing` when there is none; anything else throws SleeveError.
    bool readSwitch(const QString &key, bool missing) const;
    QVariant read(const QString &key) const;
    // Each printer's correction as stored, by its queue name.
    QMap<QString, QString> storedCorrections() const;
    static QString damagedCorrection(const QString &printer, const QString &text);
    void write(const QString &key, const QVariant &value);
    void remove(const QString &key);

    QString m_path; // empty: the platform's own place
};
