/*
 * Turns the command line into a plan of steps and runs them in order on one shared BatchContext.
 * Each step name is looked up in the registry that the step files fill; that step's reader then
 * takes its own words and moves the position on. A word that cannot be used ends the program with
 * status 2 while the sleeve is still untouched. Runners report failure by throwing, and the run
 * loop turns an exception into one error line and status 1. Text gathered in the context's
 * standardOutput is written once, after the last step that ran.
 */
#include "batch/batchsteps.h"
#include "settings/interfacelanguage.h"
#include "files/sleeveerror.h"
#include "files/fileaccess.h"
#include "files/nativename.h"
#include "lists/scannersettings.h"
#include "settings/inifile.h"

#include <QGuiApplication>

#include <cstdio>

namespace {

// One step ready to run, with its arguments already checked by its reader. The pointer leads into
// the list returned by batchSteps(), so that list must not grow or be reordered while a plan
// exists. Registration happens in static constructors, which are done by the time main plans
// anything.
struct PlannedStep {
    const BatchStep *step;
    QStringList args;
};

// The converted bytes are a temporary that lives until the end of the full expression, so
// constData() stays valid for the whole fputs call.
void printError(const QString &line)
{
    std::fputs(("tarnisol-batch: " + line + "\n").toLocal8Bit().constData(), stderr);
}

// Goes to standard output when asked for with --help, and to standard error with status 2 when the
// words were unusable.
const char *usageText =
    "usage: tarnisol-batch [--keep-going] STEP [ARG...] [STEP [ARG...]]...\n"
    "       tarnisol-batch --help\n";

const char *helpText =
    "Runs the steps in order on one sleeve, as the Tarnisol window would.\n"
    "\n"
    "  open FILE                 open a document, whatever its extension\n"
    "  open-dialog FILE          open a document chosen in the open dialog (name ends in tnl)\n"
    "  save FILE                 save as FILE (.tnl added when it has no extension)\n"
    "  rows TEXT                 type TEXT as the row count and press Enter\n"
    "  rows-fit                  the smallest row count that keeps every name in its slot\n"
    "  up | down                 one click on an arrow beside the row count\n"
    "  new                       the toolbar's New, answered OK\n"
    "  layout envelope|jewel|dvd|label\n"
    "                            a new sleeve of that disc case, as File > Create\n"
    "  clear                     the menu's New: every text emptied\n"
    "  setca on|off              show or hide the list's grid lines\n"
    "  wyr2 on|off               hide or show the cut-out\n"
    "  spine up|down             spine text read from bottom to top, or top to bottom\n"
    "  hole 41|18                the disc label's centre hole in mm\n"
    "  select C1 R1 C2 R2        select a rectangle (each number taken modulo 256)\n"
    "  align left|center|right   align the selected cells\n"
    "  font NAME SIZE [bold] [italic] [underline] [strike]\n"
    "                            the format dialog confirmed with that font; alignment\n"
    "                            and wrap stay as each cell has them\n"
    "  m3u FILE                  import a playlist\n"
    "  cue FILE                  import a CUE sheet\n"
    "  playlist FILE             import any playlist a player writes (m3u, m3u8, PLS, XSPF)\n"
    "  tags on|off               list dropped and scanned audio files by their tags\n"
    "  tag-encoding auto|cp1251|latin1\n"
    "                            how 8-bit tags are read (as the scanner keeps it unless given)\n"
    "  drop COUNT PATH...        drop files or folders on the main window\n"
    "  grow on|off               when an import or a drop brings more names than fit:\n"
    "                            grow the row count to hold them (on), or leave the rest\n"
    "                            out (off, unless the step says on)\n"
    "  edit FILE                 replace headers and entries from a UTF-8 text file\n"
    "  scan DIR MASK LEVEL MODE  scan a folder into the list (MODE: replace, append,\n"
    "                            replace-both, append-both)\n"
    "  fit on|off                shrink text too large for its cell to fit (on unless\n"
    "                            the step says off)\n"
    "  picture FILE [fit|fill]   put the image FILE on the sleeve's picture place, whole\n"
    "                            (fit, the default) or covering it (fill)\n"
    "  picture cover | none      the cover of the music of the last scan, drop or CUE\n"
    "                            sheet; or no picture\n"
    "  undo | redo               take the last change back, or make it again\n"
    "  collection DIR OUT [--layout NAME]\n"
    "                            a sleeve for every album under DIR (a folder with a CUE\n"
    "                            sheet, a playlist or audio files), titles from the tags,\n"
    "                            into the folder OUT, or into one PDF when OUT ends in .pdf\n"
    "  render FILE [DPI]         draw the print area to a PDF or PNG\n"
    "  print [PRINTER]           print on the default or the named printer\n"
    "  paper printer|a4|letter   the paper for this run: the printer's own, or a size\n"
    "  correction PRINTER DX DY [LX LY] | correction PRINTER reset\n"
    "                            store what the calibration page measured on PRINTER\n"
    "                            (mm, \".\" as the decimal point), or remove it\n"
    "  calibration-render FILE   the calibration page as a PDF on the chosen paper\n"
    "  calibration-print [PRINTER]  print the calibration page, without correction\n"
    "  dump [FILE]               write the sleeve's state as JSON\n"
    "\n"
    "Exit status: 0 success, 1 a step failed (--keep-going runs the rest), 2 usage error.\n";

// Qt's own notes (font and platform warnings) would break the promise that
// standard error holds only the tool's lines; TARNISOL_DEBUG shows them.
void quietMessages(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    // Qt aborts after a fatal message, so that one is let through: it is the only explanation the
    // user would get.
    if (type == QtFatalMsg || qEnvironmentVariableIsSet("TARNISOL_DEBUG"))
        std::fputs((message + "\n").toLocal8Bit().constData(), stderr);
}

} // namespace

int main(int argc, char **argv)
{
    FileAccess::ignoreFileSizeSignal();
    // Installed before the application object exists, because loading the platform plugin and
    // fonts can already produce messages.
    qInstallMessageHandler(quietMessages);
    // The batch tool never needs a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt picks its platform in this constructor, so the variable has to be set above. A value
    // already in the environment wins over offscreen.
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Tarnisol"));
    // The messages speak the window's language.
    InterfaceLanguages::install(RegistryStore());

    // The words as given, names that are not UTF-8 included (Qt took its own
    // options out of argv).
    QStringList tokens;
    for (int i = 1; i < argc; ++i)
        tokens.append(NativeName::decode(argv[i]));
    // Recognised only as the very first word. Further on it would be taken as a step's argument or
    // reported as an unknown step.
    bool keepGoing = false;
    if (!tokens.isEmpty() && (tokens.first() == "--help" || tokens.first() == "-h")) {
        std::fputs(usageText, stdout);
        std::fputs(helpText, stdout);
        return 0;
    }
    if (!tokens.isEmpty() && tokens.first() == "--keep-going") {
        keepGoing = true;
        tokens.removeFirst();
    }
    // Also reached when --keep-going stood alone, since it has been removed by now.
    if (tokens.isEmpty()) {
        std::fputs(usageText, stderr);
        return 2;
    }

    // Read the whole command line before anything runs.
    QVector<PlannedStep> plan;
    // The loop has no increment of its own: the name moves pos by one and the reader moves it past
    // the arguments. With "rows 20 up", rows is read at 0, its reader leaves pos at 2, and up is
    // read there as the second step.
    for (int pos = 0; pos < tokens.size();) {
        const QString name = tokens[pos++];
        const BatchStep *step = nullptr;
        // Iterates by reference, so the address kept is that of the registry's own entry. There is
        // no break, so the last of two entries with the same name would win.
        for (const BatchStep &s : batchSteps())
            if (s.name == name)
                step = &s;
        // A surplus argument ends up here too: in "rows 20 30" the reader takes 20, and 30 is then
        // looked up as a step name.
        if (!step) {
            printError(QStringLiteral("unknown step '%1'").arg(name));
            std::fputs(usageText, stderr);
            return 2;
        }
        PlannedStep planned{step, {}};
        const QString problem = step->readArgs(tokens, pos, planned.args);
        // A drop and a collection find music files by the bytes of their
        // names; the other steps take names as the window would be given
        // them, with U+FFFD for bytes that are not UTF-8.
        if (name != QLatin1String("drop") && name != QLatin1String("collection"))
            for (QString &arg : planned.args)
                arg = NativeName::shown(arg);
        // The step is not in the plan yet, hence size() + 1: with two steps planned, the message
        // says step 3. This matches the numbering used while running.
        if (!problem.isEmpty()) {
            printError(QStringLiteral("step %1 (%2): %3").arg(plan.size() + 1).arg(name, problem));
            std::fputs(usageText, stderr);
            return 2;
        }
        plan.append(planned);
    }

    // 8-bit tags are read as the scanner's window keeps them until a step says otherwise.
    TagText::setEncoding(ScannerSettings(IniFile::defaultPath()).tagEncoding());
    // Lives for the whole run, so what one step sets, such as grow or tagTitles, holds for the
    // steps after it.
    BatchContext context;
    int status = 0;
    for (int i = 0; i < plan.size(); ++i) {
        // Number and name are set before the step runs, because progress lines written from inside
        // it read them from the context.
        context.stepNumber = i + 1;
        context.stepName = plan[i].step->name;
        try {
            plan[i].step->run(context, plan[i].args);
        } catch (...) {
            // currentMessage() is given no exception object, so it has to be called inside the
            // handler, while the exception is still the current one.
            printError(QStringLiteral("step %1 (%2): %3").arg(i + 1).arg(context.stepName, SleeveError::currentMessage()));
            // Never goes back to 0: with --keep-going, one failed step among ten still gives exit
            // status 1.
            status = 1;
        }
        if (status != 0 && !keepGoing)
            break;
    }
    // Reached after a failure as well, so output of the steps that did run is not lost. It is
    // UTF-8 whatever the locale, while error lines use the local encoding.
    std::fputs(context.standardOutput.toUtf8().constData(), stdout);
    return status;
}
