// Steps on documents: open, open-dialog, save.
#include "batch/batchsteps.h"
#include "documents/documentfile.h"
#include "files/sleeveerror.h"

#include <QCoreApplication>
#include <QDir>

namespace {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(Batch)
};

// The batch tool answers the save's questions itself: the chosen file is the
// step's argument, a file in the way is replaced, lost characters are warned about.
class BatchQuestions : public DocumentQuestions
{
public:
    BatchQuestions(BatchContext &context, QString file) : m_context(context), m_file(std::move(file)) {}

    QString chooseSaveFile(const QString &) override { return m_file; }
    bool confirmOverwrite(const QString &) override { return true; }
    bool confirmLosingCharacters(int textCount) override
    {
        m_context.warn(Text::tr("знаки, которых нет в кодировке Windows-1251, заменены на «?» "
                                      "в текстах: %1")
                           .arg(textCount));
        return true;
    }

private:
    BatchContext &m_context;
    QString m_file;
};

void openFile(BatchContext &c, const QString &file)
{
    QString notice;
    if (!OpenDocument(c.sleeve, file, &notice))
        throw SleeveError(Text::tr("Не удалось открыть файл «%1».").arg(QDir::toNativeSeparators(file)));
    c.history.startFresh();
    if (!notice.isEmpty())
        c.warn(notice);
}

void runOpen(BatchContext &c, const QStringList &args)
{
    openFile(c, args[0]);
}

void runOpenDialog(BatchContext &c, const QStringList &args)
{
    // The open dialog takes only names ending in "tnl", letter case counting.
    if (!isDocumentName(args[0]))
        throw SleeveError(Text::tr("Имя «%1» не оканчивается на «tnl»: документ не открыт.")
                              .arg(QDir::toNativeSeparators(args[0])));
    openFile(c, args[0]);
}

void runSave(BatchContext &c, const QStringList &args)
{
    BatchQuestions questions(c, args[0]);
    if (SaveDocument(c.sleeve, questions))
        c.history.markSaved();
}

BatchStepRegistrar openStep({QStringLiteral("open"), BatchArgs::fixed(1), runOpen});
BatchStepRegistrar openDialogStep({QStringLiteral("open-dialog"), BatchArgs::fixed(1), runOpenDialog});
BatchStepRegistrar saveStep({QStringLiteral("save"), BatchArgs::fixed(1), runSave});

} // namespace
