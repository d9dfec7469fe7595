#pragma once

#include "sheet/labelstock.h"

#include <QByteArray>
#include <QHash>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVector>

#include <optional>

// The label database of gLabels as the system installs it (Debian's
// glabels-data): XML files of templates, each a sheet a maker sells, and
// paper-sizes.xml for the papers they name. Of it the disc label sheets are
// kept (`Label-cd`), with the other part numbers that name one of them
// (`equiv`). A file that is damaged or no part of the database is passed over
// with a note and the others still load; a template that cannot be read is
// passed over with a note too. Nothing it holds can take more than the file
// limit below or expand entities: the reader is handed bytes it did not write.
class LabelTemplates
{
public:
    // Limits no real database comes near: its largest file is under 100 KiB,
    // its most crowded sheet holds 156 labels, it has no entity of its own.
    static constexpr qint64 FileLimit = 4 * 1024 * 1024;
    static constexpr int FileCountLimit = 2000;
    static constexpr int LabelsLimit = 2000;
    static constexpr int EntityLimit = 16;
    static constexpr int EntityExpansionLimit = 1024;

    // What one file of templates holds: its disc sheets (not yet their
    // aliases), the aliases it names, and what was passed over.
    struct Alias {
        QString brand;
        QString part;
        QString equivalentOf;
        QString description;
    };
    struct FileReading {
        QVector<LabelStock> sheets;
        QVector<Alias> aliases;
        QStringList notes;
        bool isTemplates = false; // a file of templates at all
    };

    // Reads every .xml file of `folder`. found() tells whether it was there.
    static LabelTemplates read(const QString &folder);
    // The installed database, read once, when it is first asked for.
    static const LabelTemplates &installed();
    // Where the installed database lies: the folder TARNISOL_LABEL_TEMPLATES
    // names when it is set, else libglabels-3.0/templates (or
    // glabels-3.0/templates) in the first folder of XDG_DATA_DIRS that has it;
    // empty when there is none.
    static QString installedFolder();

    // The readers of the two kinds of file; `fileName` names it in the notes.
    static FileReading parseTemplates(const QByteArray &xml, const QString &fileName,
                                      const QHash<QString, QSizeF> &papers);
    static QHash<QString, QSizeF> parsePaperSizes(const QByteArray &xml, const QString &fileName, QStringList &notes);
    // A length as the database writes it: a number and pt, mm, cm, in or pc
    // (points when it says none), in millimetres. nullopt for anything else,
    // a negative length or one of more than ten metres.
    static std::optional<double> lengthMm(QStringView text);

    QString folder() const { return m_folder; }
    bool found() const { return m_found; }
    // Every disc sheet read, the aliases among them, by brand and part.
    const QVector<LabelStock> &sheets() const { return m_sheets; }
    // Those the disc label can be printed on.
    QVector<LabelStock> usable() const;
    const QStringList &notes() const { return m_notes; }
    // The usable sheet of that brand and part (letter case aside), an alias
    // too; nullptr when there is none.
    const LabelStock *find(const QString &brand, const QString &part) const;
    // The usable sheets whose brand, part and description hold every word of `typed`.
    QVector<LabelStock> matching(const QString &typed) const;

    // What the chooser and the batch tool say when there is no database:
    // which package brings the sheets.
    static QString missingText();

private:
    QString m_folder;
    bool m_found = false;
    QVector<LabelStock> m_sheets;
    QStringList m_notes;
};
