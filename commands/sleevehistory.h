#pragma once

#include "sheet/sleeve.h"

#include <QObject>
#include <QUndoStack>
#include <functional>

// The changes a user can take back, each one step of the history.
enum class SleeveStep {
    ListEdit,       // the list editor's "ОК", also after a scan
    PlaylistImport, // "Playlist (*.m3u)" and "Плейлист плеера"
    CueImport,      // a CUE sheet
    Drop,           // files dropped on the window
    Format,         // the format dialog
    Alignment,      // the three alignment buttons
    RowCount,       // `rows` and its arrows
    ListGrid,       // "Отображать сетку"
    Cutout,         // "НЕотображать вырез"
    ClearTexts,     // the menu's "Новый"
    Picture,        // a picture from a file, a drop or the music
    PictureMode,    // "Вписать" and "Заполнить"
    PictureMove,    // moved or resized with the mouse or the keys
    PictureRemove,  // removed
    NewLayout,      // "Создать": a new sleeve of a layout
    SpineDirection, // the spine's reading direction
    Hole,           // the disc label's centre hole
    Stock,          // "Лист наклеек..."
    StockStart,     // "Начать с наклейки K"
};

// What "Отменить" and "Повторить" say after the colon, `layout` being the
// sleeve's after the step: "Создать" names the case it made.
QString sleeveStepName(SleeveStep step, const Layout &layout);

// The sleeve's undo history. Each step keeps the whole sleeve as it was before
// and after the command: the sheet is small and its cells are shared between
// the two until one changes, so this is simpler than undoing each operation.
// DocumentModified follows the history: undo and redo make the sleeve
// unmodified exactly where the last open, New or successful save left it.
class SleeveHistory : public QObject
{
    Q_OBJECT
public:
    explicit SleeveHistory(Sleeve &sleeve, QObject *parent = nullptr);

    // Runs `command` as one step. A command that changes nothing leaves no
    // step; one that fails keeps what it did as a step (so it can be taken
    // back) and its error goes on. Returns whether a step was added.
    bool record(SleeveStep step, const std::function<void()> &command);
    // The same for a command that began earlier, when the sleeve was `before`:
    // the list editor reads the sheet as it opens and writes it back on "ОК".
    bool recordSince(SleeveStep step, Sleeve::Snapshot before, const std::function<void()> &command);

    bool canUndo() const { return m_stack.canUndo(); }
    bool canRedo() const { return m_stack.canRedo(); }
    QString undoText() const { return m_stack.undoText(); }
    QString redoText() const { return m_stack.redoText(); }
    int count() const { return m_stack.count(); }
    // Nothing to undo or redo does nothing.
    void undo();
    void redo();

    // After opening a document or the toolbar's New: what the sleeve holds now
    // is the document, with nothing to undo.
    void startFresh();
    // After a save that wrote the file.
    void markSaved();

    // Steps kept; older ones are forgotten.
    static constexpr int Limit = 100;

signals:
    // What undo and redo can do, or what they are called, may have changed.
    void changed();

private:
    // DocumentModified and the menu follow the stack.
    void showState();

    Sleeve &m_sleeve;
    QUndoStack m_stack;
    // The row count text as the last row count change, undo, redo or open
    // left it: `rows` holds what is typed before the change runs, and undoing
    // the change must give back the count from before the typing.
    QString m_settledRowsText;
};
