/*
 * Records each command as a pair of whole-sleeve snapshots on a QUndoStack, and undoes or redoes
 * by restoring one of them. A snapshot is taken before the command and another after it; a step is
 * pushed only when they differ. Alongside the stack runs the settled row count text, which must be
 * brought up to date after every restore, and the modified mark, which showState derives from the
 * stack's clean state.
 */
#include "commands/sleevehistory.h"

#include "sheet/layout.h"

#include <QCoreApplication>
#include <QUndoCommand>

namespace {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(SleeveHistory)
};

} // namespace

QString sleeveStepName(SleeveStep step, const Layout &layout)
{
    switch (step) {
    case SleeveStep::ListEdit:
        return Text::tr("изменение списка");
    case SleeveStep::PlaylistImport:
        return Text::tr("импорт плейлиста");
    case SleeveStep::CueImport:
        return Text::tr("импорт CUE");
    case SleeveStep::Drop:
        return Text::tr("добавление файлов");
    case SleeveStep::Format:
        return Text::tr("изменение формата");
    case SleeveStep::Alignment:
        return Text::tr("выравнивание");
    case SleeveStep::RowCount:
        return Text::tr("изменение количества строк");
    case SleeveStep::ListGrid:
        return Text::tr("отображение сетки");
    case SleeveStep::Cutout:
        return Text::tr("отображение выреза");
    case SleeveStep::ClearTexts:
        return Text::tr("очистка текстов");
    case SleeveStep::Picture:
        return Text::tr("картинка");
    case SleeveStep::PictureMode:
        return Text::tr("вид картинки");
    case SleeveStep::PictureMove:
        return Text::tr("перемещение картинки");
    case SleeveStep::PictureRemove:
        return Text::tr("удаление картинки");
    case SleeveStep::NewLayout:
        return Layout::said(layout.words.newSleeve);
    case SleeveStep::SpineDirection:
        return Text::tr("направление текста на корешке");
    case SleeveStep::Hole:
        return Text::tr("размер отверстия");
    case SleeveStep::Stock:
        return Text::tr("лист наклеек");
    case SleeveStep::StockStart:
        return Text::tr("первая наклейка листа");
    }
    // Reached only by a value outside the enum; with no default label the compiler can warn about
    // a step left without a name.
    return {};
}

namespace {

// One step of the history. It refers to the sleeve without owning it, so the sleeve must outlive
// the stack. The name is made at construction, after the command has run, hence from the new
// layout.
class SnapshotStep : public QUndoCommand
{
public:
    SnapshotStep(Sleeve &sleeve, SleeveStep step, Sleeve::Snapshot before, Sleeve::Snapshot after)
        : QUndoCommand(sleeveStepName(step, sleeve.layout())), m_sleeve(sleeve), m_before(std::move(before)), m_after(std::move(after))
    {
    }

    void undo() override { m_sleeve.restore(m_before); }
    void redo() override
    {
        // The stack redoes a step as it takes it; the command has done that already.
        if (m_done) {
            m_done = false;
            return;
        }
        m_sleeve.restore(m_after);
    }

private:
    Sleeve &m_sleeve;
    const Sleeve::Snapshot m_before;
    const Sleeve::Snapshot m_after;
    // True until the redo that push itself makes; from then on each redo restores `m_after`.
    bool m_done = true;
};

} // namespace

SleeveHistory::SleeveHistory(Sleeve &sleeve, QObject *parent) : QObject(parent), m_sleeve(sleeve)
{
    m_stack.setUndoLimit(Limit);
    m_settledRowsText = m_sleeve.rowsText();
}

bool SleeveHistory::record(SleeveStep step, const std::function<void()> &command)
{
    Sleeve::Snapshot before = m_sleeve.snapshot();
    // With the sheet at 25 rows and 30 just typed, the snapshot already holds "30". Putting the
    // settled "25" in its place makes undo bring back text and rows that agree.
    if (step == SleeveStep::RowCount)
        before.rowsText = m_settledRowsText;
    return recordSince(step, std::move(before), command);
}

bool SleeveHistory::recordSince(SleeveStep step, Sleeve::Snapshot before, const std::function<void()> &command)
{
    const auto keep = [&] {
        // Only a row count change applies what `rows` holds (also one an
        // import runs to make room); other commands leave a count typed there waiting.
        Sleeve::Snapshot after = m_sleeve.snapshot();
        // Done before the comparison below, so the settled text is right even when no step is
        // added.
        if (step == SleeveStep::RowCount || after.previousRowCount != before.previousRowCount)
            m_settledRowsText = m_sleeve.rowsText();
        // Nothing to take back. The list editor's "ОК" marks the sleeve
        // modified even so, and that mark stays.
        if (after.holdsSameAs(before))
            return false;
        // The stack takes ownership, drops the steps that were undone and, beyond Limit, the
        // oldest one. `before` is moved from here, so `keep` can run only once.
        m_stack.push(new SnapshotStep(m_sleeve, step, std::move(before), std::move(after)));
        showState();
        return true;
    };
    try {
        command();
    } catch (...) {
        // The result is dropped: the caller gets the exception, and canUndo tells whether a step
        // was left.
        keep();
        throw;
    }
    return keep();
}

void SleeveHistory::undo()
{
    m_stack.undo();
    // The restore may have changed `rows`; a stale text here would go into the next row count
    // step.
    m_settledRowsText = m_sleeve.rowsText();
    showState();
}

void SleeveHistory::redo()
{
    m_stack.redo();
    m_settledRowsText = m_sleeve.rowsText();
    showState();
}

void SleeveHistory::startFresh()
{
    // Clearing also returns the stack to its clean state, so showState marks the sleeve
    // unmodified.
    m_stack.clear();
    m_settledRowsText = m_sleeve.rowsText();
    showState();
}

void SleeveHistory::markSaved()
{
    // Marks the present position as clean: one undo from here makes the sleeve modified, and the
    // redo after it unmodified again.
    m_stack.setClean();
    showState();
}

void SleeveHistory::showState()
{
    m_sleeve.setDocumentModified(m_stack.isClean() ? 0 : 1);
    emit changed();
}
