#include "app/formstyle.h"

#include <QApplication>
#include <QFont>
#include <QProxyStyle>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>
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

class ProgramStyle : public QProxyStyle
{
public:
    QIcon standardIcon(StandardPixmap pixmap, const QStyleOption *option, const QWidget *widget) const override
    {
        const QString base = QStringLiteral(":/qt-project.org/styles/commonstyle/images/");
        QIcon icon;
        if (pixmap == SP_ToolBarHorizontalExtensionButton) {
            const QString rtl = QApplication::isRightToLeft() ? QStringLiteral("rtl-") : QString();
            for (int size : {8, 16, 32})
                icon.addPixmap(pngPixmap(base + QStringLiteral("toolbar-ext-h-%1%2.png").arg(rtl).arg(size)));
        } else if (pixmap == SP_ToolBarVerticalExtensionButton) {
            for (int size : {5, 10, 20})
                icon.addPixmap(pngPixmap(base + QStringLiteral("toolbar-ext-v-%1.png").arg(size)));
        }
        return icon.isNull() ? QProxyStyle::standardIcon(pixmap, option, widget) : icon;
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
    QIcon icon;
    for (int size : {16, 32, 48})
        icon.addPixmap(pngPixmap(QStringLiteral(":/icons/png/%1-%2.png").arg(name).arg(size)));
    return icon;
}

} // namespace FormStyle
