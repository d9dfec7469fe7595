/*
 * Draws a page of known lengths from which a printer's shift and scale can be measured, and can
 * also deliver it as a PDF in memory. pdf() opens a painter on a PDF writer, sets the correction
 * as its transform and calls paint(), which turns page millimetres into device pixels itself. The
 * cross, the measuring lines and the figures in the instructions all start from crossMm(), so they
 * agree. paint() leaves its own pen and font set on the painter.
 */
#include "printing/calibrationpage.h"

#include "sheet/sheetpainter.h"
#include "files/sleeveerror.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFont>
#include <QLocale>
#include <QPainter>
#include <QPdfWriter>

#include <cmath>

namespace {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(CalibrationPage)
};

constexpr int PdfResolution = 1200;
constexpr double LineWidthMm = 0.25;
constexpr double RulerFromEdgeMm = 12; // clear of the unprintable strip at the edge

// Tenths as a ruler shows them; hundredths where the paper has them (Letter's 107.95).
QString mm(double value)
{
    // The tolerance absorbs binary rounding: 148.5 gives 1485 and one decimal, while 107.95 gives
    // 1079.5, half a unit from a whole number, and two decimals.
    const bool tenths = std::abs(value * 10 - std::round(value * 10)) < 1e-6;
    return QLocale().toString(value, 'f', tenths ? 1 : 2);
}

} // namespace

namespace CalibrationPage {

QPointF crossMm(const QPageLayout &page)
{
    // The full rectangle is the whole sheet, margins included, because the user measures from the
    // paper's edge. A4 gives (105, 148.5).
    const QSizeF size = page.fullRect(QPageLayout::Millimeter).size();
    return QPointF(size.width() / 2, size.height() / 2);
}

void paint(QPainter &p, const QPageLayout &page, double dpi, const QString &printer, bool corrected)
{
    // At 1200 dpi this is about 47.24, so a 100 mm line is about 4724 pixels long.
    const double k = dpi / 25.4; // device pixels a millimetre
    const QSizeF size = page.fullRect(QPageLayout::Millimeter).size();
    const QPointF c = crossMm(page);
    const auto at = [k](double x, double y) { return QPointF(x * k, y * k); };
    const auto line = [&](double x1, double y1, double x2, double y2) { p.drawLine(at(x1, y1), at(x2, y2)); };

    QPen pen(Qt::black, LineWidthMm * k, Qt::SolidLine, Qt::FlatCap);
    p.setPen(pen);
    // The cross, with a ring to find it by.
    line(c.x() - CrossArmMm, c.y(), c.x() + CrossArmMm, c.y());
    line(c.x(), c.y() - CrossArmMm, c.x(), c.y() + CrossArmMm);
    p.drawEllipse(at(c.x(), c.y()), 4 * k, 4 * k);

    // The two 100 mm lines, with end marks to measure between.
    const double acrossY = c.y() + LineAcrossBelowMm;
    const double downX = c.x() + LineDownRightMm;
    line(c.x() - LineMm / 2, acrossY, c.x() + LineMm / 2, acrossY);
    line(downX, c.y() - LineMm / 2, downX, c.y() + LineMm / 2);
    // The marks are centred on the line ends, 50 mm either side of the cross's axis, so the
    // distance to measure runs from the middle of one mark to the middle of the other.
    for (double end : {-LineMm / 2, LineMm / 2}) {
        line(c.x() + end, acrossY - 3, c.x() + end, acrossY + 3);
        line(downX - 3, c.y() + end, downX + 3, c.y() + end);
    }

    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(9);
    p.setFont(font);
    const QString hundred = Text::tr("100 мм");
    p.drawText(QRectF(at(c.x() - 20, acrossY - 8), QSizeF(40 * k, 6 * k)), Qt::AlignCenter, hundred);
    // The saved state confines the shift and rotation to this label; the rulers below need the
    // page's own axes again.
    p.save();
    p.translate(at(downX + 3, c.y()));
    p.rotate(90);
    // After the quarter turn x runs down the page and y runs to the left, so the negative y range
    // puts the label to the right of the line, 3 to 9 mm from it.
    p.drawText(QRectF(-20 * k, -6 * k, 40 * k, 6 * k), Qt::AlignCenter, hundred);
    p.restore();

    // Rulers along the top and the left edge: each tick says how far from
    // the paper's edge it is meant to be.
    font.setPointSizeF(6);
    p.setFont(font);
    // The painter keeps its own copies of pen and font, so a change here counts only once it is
    // set again.
    pen.setWidthF(0.15 * k);
    p.setPen(pen);
    // The last tick stays at least 10 mm from the right edge: Letter is 215.9 mm wide, which is
    // cut to 215 and ends the ruler at 205.
    for (int x = 20; x <= int(size.width()) - 10; ++x) {
        const double length = x % 10 == 0 ? 5 : x % 5 == 0 ? 3.5 : 2;
        line(x, RulerFromEdgeMm, x, RulerFromEdgeMm + length);
        if (x % 10 == 0)
            p.drawText(QRectF(at(x - 5, RulerFromEdgeMm + 5.3), QSizeF(10 * k, 3 * k)), Qt::AlignCenter,
                       QString::number(x));
    }
    // Starts at 30 because the top ruler's numbers reach down to 12 + 5.3 + 3 = 20.3 mm.
    for (int y = 30; y <= int(size.height()) - 10; ++y) {
        const double length = y % 10 == 0 ? 5 : y % 5 == 0 ? 3.5 : 2;
        line(RulerFromEdgeMm, y, RulerFromEdgeMm + length, y);
        if (y % 10 == 0)
            p.drawText(QRectF(at(RulerFromEdgeMm + 5.5, y - 1.5), QSizeF(8 * k, 3 * k)),
                       Qt::AlignLeft | Qt::AlignVCenter, QString::number(y));
    }

    // What to measure, above the cross.
    const QString paper = Text::tr("%1 (%2 × %3 мм)").arg(page.pageSize().name(), mm(size.width()), mm(size.height()));
    QString title = corrected ? Text::tr("Проверка калибровки принтера «%1»").arg(printer)
                              : Text::tr("Калибровка принтера «%1»").arg(printer);
    // Without a printer name the title would show an empty pair of quotes.
    if (printer.isEmpty())
        title = corrected ? Text::tr("Проверка калибровки принтера") : Text::tr("Калибровка принтера");
    QString body;
    if (corrected) {
        body = Text::tr("Страница напечатана с поправкой, на бумаге %1. Центр креста должен быть ровно в %2 мм "
                        "от левого края листа и в %3 мм от верхнего, а обе линии «100 мм» — длиной ровно 100 мм. "
                        "Если это не так, напечатайте страницу без поправки и измерьте заново.")
                   .arg(paper, mm(c.x()), mm(c.y()));
    } else {
        body = Text::tr("Страница напечатана без поправки, в масштабе 100 %, на бумаге %1.\n"
                        "1. Измерьте линейкой, насколько центр креста оказался правее %2 мм от левого края листа "
                        "и ниже %3 мм от верхнего края (левее или выше — число со знаком минус).\n"
                        "2. Измерьте длину горизонтальной и вертикальной линий «100 мм» между их засечками.\n"
                        "3. Введите эти четыре числа (в миллиметрах, с десятыми) в окне «Калибровка принтера» "
                        "и нажмите «Сохранить». Следующие печати на этом принтере будут исправлены.")
                   .arg(paper, mm(c.x()), mm(c.y()));
    }
    // The box starts 25 mm down and ends 10 mm above the cross's upper arm. On A4 it is 148.5 - 15
    // - 35 = 98.5 mm high, so it ends at 123.5 and the arm begins at 133.5.
    const QRectF textBox(at(30, 25), QSizeF((size.width() - 50) * k, (c.y() - CrossArmMm - 35) * k));
    QFont titleFont(QStringLiteral("Arial"));
    titleFont.setPointSizeF(13);
    titleFont.setBold(true);
    p.setFont(titleFont);
    // Receives the area the title really took, so a long printer name that wraps pushes the body
    // text down instead of running into it.
    QRectF used;
    p.drawText(textBox, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, title, &used);
    font.setPointSizeF(10);
    p.setFont(font);
    p.drawText(textBox.adjusted(0, used.height() + 4 * k, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
               body);
}

QByteArray pdf(const QPageLayout &page, const QString &printer, bool corrected, const QTransform &pageMm)
{
    QBuffer file;
    file.open(QIODevice::WriteOnly);
    {
        // The inner scope ends the painter first and the writer after it, so the PDF is finished
        // before the buffer's bytes are returned.
        QPdfWriter writer(&file);
        writer.setResolution(PdfResolution);
        writer.setCreator(QStringLiteral("Tarnisol"));
        writer.setTitle(Text::tr("Калибровка принтера"));
        writer.setPageLayout(page);
        QPainter painter;
        if (!painter.begin(&writer))
            throw SleeveError(Text::tr("Не удалось нарисовать страницу калибровки."));
        // The correction is in millimetres and the painter works in device pixels, so the
        // conversion must use the same resolution that paint() is given.
        painter.setTransform(deviceTransform(pageMm, PdfResolution));
        paint(painter, page, PdfResolution, printer, corrected);
    }
    return file.data();
}

} // namespace CalibrationPage
