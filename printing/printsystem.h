#pragma once

#include <QByteArray>
#include <QPageSize>
#include <QString>
#include <QStringList>
#include <optional>

// The system's printers as the print system itself knows them (CUPS here,
// through libcups, loaded on the first question): no print support and no
// widget is needed to ask. Without libcups there is no printer, and a print
// says why.
namespace PrintSystem {
// The queue names, sorted; empty when there is no print system.
QStringList printers();
// The default printer's queue name; empty when there is none.
QString defaultPrinter();
// What a print says when the system has no default printer, or no printer at all.
QString noDefaultPrinter();
QString noPrinterAtAll();
// The paper the queue prints on unless told otherwise; nullopt when the
// printer is unknown or does not say.
std::optional<QPageSize> defaultPaper(const QString &printer);

struct Job {
    QString printer;
    QByteArray pdf;    // one page, drawn on the whole paper, turned as it prints
    QPageSize paper;   // the page's paper, sent as the job's media
    QString title;
    int copies = 1;
};
// Sends the job to be printed at 100 %, never scaled to fit. Throws
// SleeveError naming the printer and the cause: no such printer, a queue that
// is stopped or refuses jobs, a job the print system refused or could not
// take. Returns the job's number.
int submit(const Job &job);
}
