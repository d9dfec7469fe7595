#include "app/formstyle.h"

#include <QApplication>
#include <QFont>
#include <QProxyStyle>
#include <QIcon>
#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>
#include <QSet>
#include <QWidget>

namespace {

// A PNG file read as nothing else: a reader left to find the format itself
// asks every image plugin first, loading each of them.
QPixmap pngPixmap(const QString &path)
{
    QImageReader reader(path, "PNG");
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

QSize pngSize(const QString &path)
{
    QImageReader reader(path, "PNG");
    reader.setAutoDetectImageFormat(false);
    return reader.size();
}

// A picture drawn in several sizes, each file read when a size it serves is
// first shown: the window's first paint reads the toolbar's small pictures
// alone, not the menus' or the larger ones. What it has read is drawn, turned
// grey when disabled and scaled by Qt's own icon.
class PngIconEngine : public QIconEngine
{
public:
    explicit PngIconEngine(QStringList files) : m_files(std::move(files)) {}

    QIconEngine *clone() const override { return new PngIconEngine(*this); }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        readSizes();
        return m_sizes;
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return served(size).actualSize(size, mode, state);
    }
    // `size` in device pixels, as Qt's icon asks for a high-resolution screen too.
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return served(size).pixmap(size, 1.0, mode, state);
    }
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal scale = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
        served(rect.size() * scale).paint(painter, rect, Qt::AlignCenter, mode, state);
    }

private:
    // The sizes from the files' headers, without reading their pixels.
    void readSizes()
    {
        if (m_sizes.isEmpty())
            for (const QString &file : m_files)
                m_sizes.append(pngSize(file));
    }
    // The read pictures, holding the one that serves `size` best: the smallest
    // at least as large, else the largest.
    const QIcon &served(const QSize &size)
    {
        readSizes();
        qsizetype best = -1;
        for (qsizetype i = 0; i < m_sizes.size(); ++i) {
            const bool large = m_sizes[i].width() >= size.width() && m_sizes[i].height() >= size.height();
            const bool bestLarge = best >= 0 && m_sizes[best].width() >= size.width()
                                   && m_sizes[best].height() >= size.height();
            const qint64 area = qint64(m_sizes[i].width()) * m_sizes[i].height();
            const qint64 bestArea = best >= 0 ? qint64(m_sizes[best].width()) * m_sizes[best].height() : 0;
            if (best < 0 || (large && (!bestLarge || area < bestArea)) || (!large && !bestLarge && area > bestArea))
                best = i;
        }
        if (best >= 0 && !m_read.contains(best)) {
            m_read.insert(best);
            m_icon.addPixmap(pngPixmap(m_files[best]));
        }
        return m_icon;
    }

    QStringList m_files;
    QList<QSize> m_sizes;
    QSet<qsizetype> m_read;
    QIcon m_icon;
};

QIcon pngIcon(const QStringList &files)
{
    return QIcon(new PngIconEngine(files));
}

class ProgramStyle : public QProxyStyle
{
public:
    QIcon standardIcon(StandardPixmap pixmap, const QStyleOption *option, const QWidget *widget) const override
    {
        const QString base = QStringLiteral(":/qt-project.org/styles/commonstyle/images/");
        QStringList files;
        if (pixmap == SP_ToolBarHorizontalExtensionButton) {
            const QString rtl = QApplication::isRightToLeft() ? QStringLiteral("rtl-") : QString();
            for (int size : {8, 16, 32})
                files << base + QStringLiteral("toolbar-ext-h-%1%2.png").arg(rtl).arg(size);
        } else if (pixmap == SP_ToolBarVerticalExtensionButton) {
            for (int size : {5, 10, 20})
                files << base + QStringLiteral("toolbar-ext-v-%1.png").arg(size);
        }
        return files.isEmpty() ? QProxyStyle::standardIcon(pixmap, option, widget) : pngIcon(files);
    }
};

} // namespace

namespace FormStyle {

void setUpApplicationStyle()
{
    QApplication::setStyle(new ProgramStyle);
}

void useFormFont(QWidget *window)
{
    QFont formFont = window->font();
    formFont.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
    formFont.setPixelSize(11);
    window->setFont(formFont);
}

QIcon icon(const QString &name)
{
    QStringList files;
    for (int size : {16, 32, 48})
        files << QStringLiteral(":/icons/png/%1-%2.png").arg(name).arg(size);
    return pngIcon(files);
}

} // namespace FormStyle
