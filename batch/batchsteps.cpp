/*
 * Holds the list of batch steps, which BatchStepRegistrar objects fill, and makes the readers for
 * their arguments. A reader starts at pos; on success it fills args, moves pos past what it took
 * and returns an empty string, and on failure it returns the error text and leaves pos alone.
 */
#include "batch/batchsteps.h"

#include "settings/registrystore.h"
#include "sheet/conversion.h"
#include "sheet/listnames.h"

#include <cstdio>

static QVector<BatchStep> &registry()
{
    // Built on first use, so a static registrar in another source file can append to it whatever
    // the order of static initialisation.
    static QVector<BatchStep> steps;
    return steps;
}

BatchStepRegistrar::BatchStepRegistrar(BatchStep step)
{
    registry().append(std::move(step));
}

const QVector<BatchStep> &batchSteps()
{
    return registry();
}

bool isBatchStepName(const QString &token)
{
    for (const BatchStep &s : registry())
        if (s.name == token)
            return true;
    return false;
}

void BatchContext::warn(const QString &text)
{
    // The name and the text go in by one arg() call, so a "%3" inside the name is not taken for a
    // marker.
    const QString line = QStringLiteral("tarnisol-batch: step %1 (%2): warning: %3\n")
                             .arg(stepNumber)
                             .arg(stepName, text);
    std::fputs(line.toLocal8Bit().constData(), stderr);
}

PaperChoice BatchContext::paperChoice() const
{
    // A paper set in the context wins; otherwise the stored settings are read on each call.
    return paper ? *paper : storedPaperChoice(RegistryStore());
}

void BatchContext::warnOfCutout()
{
    const QString warning = cutoutWarning(namesUnderCutout(sleeve.sheet()));
    if (!warning.isEmpty())
        warn(warning);
}

namespace BatchArgs {

ArgReader fixed(int count)
{
    return [count](const QStringList &tokens, int &pos, QStringList &args) -> QString {
        // With 4 tokens, a pos of 3 and a count of 2, 5 > 4 reports the missing argument before
        // args is touched.
        if (pos + count > tokens.size())
            return QStringLiteral("missing argument");
        args = tokens.mid(pos, count);
        pos += count;
        return {};
    };
}

ArgReader words(const QStringList &allowed)
{
    return [allowed](const QStringList &tokens, int &pos, QStringList &args) -> QString {
        if (pos >= tokens.size())
            return QStringLiteral("missing argument");
        if (!allowed.contains(tokens[pos]))
            return QStringLiteral("'%1' is not one of %2").arg(tokens[pos], allowed.join(QLatin1Char('|')));
        args = QStringList{tokens[pos++]};
        return {};
    };
}

ArgReader optional()
{
    return [](const QStringList &tokens, int &pos, QStringList &args) -> QString {
        args.clear();
        // A token that names a step starts the next step, so such a word cannot be given as the
        // optional argument. The names are looked up when the reader runs, not when it is made.
        if (pos < tokens.size() && !isBatchStepName(tokens[pos]))
            args.append(tokens[pos++]);
        return {};
    };
}

QString integerError(const QString &word, int minimum, int maximum)
{
    int value = 0;
    // Both bounds are allowed values, and an empty result means that the word is valid.
    if (!tryStrToInt(word, value) || value < minimum || value > maximum)
        return QStringLiteral("'%1' is not a whole number from %2 to %3").arg(word).arg(minimum).arg(maximum);
    return {};
}

} // namespace BatchArgs
