#include "batchsteps.h"
#include "sleeveerror.h"

#include <QGuiApplication>

#include <cstdio>

namespace {

struct PlannedStep {
    const BatchStep *step;
    QStringList args;
};

void printError(const QString &line)
{
    std::fputs(("tarnisol-batch: " + line + "\n").toLocal8Bit().constData(), stderr);
}

const char *usageText =
    "usage: tarnisol-batch [--keep-going] STEP [ARG...] [STEP [ARG...]]...\n"
    "Steps run in order on one sleeve; see tarnisol-batch(1) for each step.\n";

// Qt's own notes (font and platform warnings) would break the promise that
// standard error holds only the tool's lines; TARNISOL_DEBUG shows them.
void quietMessages(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtFatalMsg || qEnvironmentVariableIsSet("TARNISOL_DEBUG"))
        std::fputs((message + "\n").toLocal8Bit().constData(), stderr);
}

} // namespace

int main(int argc, char **argv)
{
    qInstallMessageHandler(quietMessages);
    // The batch tool never needs a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Tarnisol"));

    QStringList tokens = QGuiApplication::arguments().mid(1);
    bool keepGoing = false;
    if (!tokens.isEmpty() && (tokens.first() == "--help" || tokens.first() == "-h")) {
        std::fputs(usageText, stdout);
        std::fputs("steps:", stdout);
        for (const BatchStep &s : batchSteps())
            std::fputs((" " + s.name).toUtf8().constData(), stdout);
        std::fputs("\n", stdout);
        return 0;
    }
    if (!tokens.isEmpty() && tokens.first() == "--keep-going") {
        keepGoing = true;
        tokens.removeFirst();
    }
    if (tokens.isEmpty()) {
        std::fputs(usageText, stderr);
        return 2;
    }

    // Read the whole command line before anything runs.
    QVector<PlannedStep> plan;
    for (int pos = 0; pos < tokens.size();) {
        const QString name = tokens[pos++];
        const BatchStep *step = nullptr;
        for (const BatchStep &s : batchSteps())
            if (s.name == name)
                step = &s;
        if (!step) {
            printError(QStringLiteral("unknown step '%1'").arg(name));
            std::fputs(usageText, stderr);
            return 2;
        }
        PlannedStep planned{step, {}};
        const QString problem = step->readArgs(tokens, pos, planned.args);
        if (!problem.isEmpty()) {
            printError(QStringLiteral("step %1 (%2): %3").arg(plan.size() + 1).arg(name, problem));
            std::fputs(usageText, stderr);
            return 2;
        }
        plan.append(planned);
    }

    BatchContext context;
    int status = 0;
    for (int i = 0; i < plan.size(); ++i) {
        context.stepNumber = i + 1;
        context.stepName = plan[i].step->name;
        try {
            plan[i].step->run(context, plan[i].args);
        } catch (const SleeveError &e) {
            printError(QStringLiteral("step %1 (%2): %3").arg(i + 1).arg(context.stepName, e.message()));
            status = 1;
        } catch (const std::exception &e) {
            printError(QStringLiteral("step %1 (%2): %3").arg(i + 1).arg(context.stepName, QString::fromLocal8Bit(e.what())));
            status = 1;
        }
        if (status != 0 && !keepGoing)
            break;
    }
    std::fputs(context.standardOutput.toUtf8().constData(), stdout);
    return status;
}
