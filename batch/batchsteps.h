#pragma once

#include "commands/sleevehistory.h"
#include "printing/paper.h"
#include "documents/coverart.h"
#include "sheet/sleeve.h"

#include <QStringList>
#include <functional>

// What one run of tarnisol-batch works on: one sleeve, as the program starts.
struct BatchContext {
    Sleeve sleeve;
    SleeveHistory history{sleeve};
    int stepNumber = 0;
    QString stepName;
    QString standardOutput; // what dump writes there, flushed at the end
    bool tagTitles = false; // the scanner's "Названия из тегов", for scan and drop
    std::optional<PaperChoice> paper; // "Бумага" for this run, over the stored choice
    // The paper choice the run's exports and prints follow.
    PaperChoice paperChoice() const;
    bool grow = false;      // the answer to "Увеличить число строк …?": "Увеличить" when on
    MusicSource music;      // what the last scan, drop or CUE sheet brought, for "picture cover"
    // A warning line for the current step ("… warning: TEXT").
    void warn(const QString &text);
    // Before a print or an export: the names the shown cut-out will cut away.
    void warnOfCutout();
};

// Reads a step's arguments from the command line, starting at `pos`; moves
// `pos` past them. Returns an empty string, or why the words are unusable.
using ArgReader = std::function<QString(const QStringList &tokens, int &pos, QStringList &args)>;
// Does the step; throws SleeveError when it fails.
using StepRunner = std::function<void(BatchContext &context, const QStringList &args)>;

struct BatchStep {
    QString name;
    ArgReader readArgs;
    StepRunner run;
};

// Every step registers itself from the file that implements it.
struct BatchStepRegistrar {
    explicit BatchStepRegistrar(BatchStep step);
};
const QVector<BatchStep> &batchSteps();
bool isBatchStepName(const QString &token);

// Argument readers for the usual shapes.
namespace BatchArgs {
// Exactly these many arguments, each checked by its own test (none: any word).
ArgReader fixed(int count);
ArgReader words(const QStringList &allowed); // one argument out of a list
ArgReader optional();                        // one argument unless the next word is a step
[[nodiscard]] QString integerError(const QString &word, int minimum, int maximum);
}
