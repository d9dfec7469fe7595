#pragma once

#include <QByteArray>
#include <QString>

#include <deque>
#include <functional>
#include <vector>

// One PDF made of many one-page PDFs that QPdfWriter wrote (each drawn on any
// thread), a page at a time: each page's objects are renumbered and given back
// as the bytes that follow in the joined file. Only where each object lies and
// which object is each page is kept, so a thousand pages cost what one does.
// Every page keeps its own fonts and pictures.
class PdfJoin
{
public:
    // The bytes to append for the next page: the file's header before the
    // first. Throws SleeveError when `onePage` is not a one-page PDF as
    // QPdfWriter writes it.
    [[nodiscard]] QByteArray addPage(const QByteArray &onePage);
    // The page tree, the catalogue, the cross-reference table and the
    // trailer: the file's last bytes, handed to `write` a piece at a time.
    // Returns the cause `write` gave when it failed, empty on success.
    QString finish(const std::function<QString(const QByteArray &)> &write);
    int pageCount() const { return int(m_pages.size()); }

private:
    qint64 m_written = 0;
    std::deque<qint64> m_offsets; // of object n at n - 1
    std::vector<int> m_pages;      // the page objects, in order
    QByteArray m_info;             // the first page's document information dictionary
};
