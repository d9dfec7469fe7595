#include "app/formstyle.h"

#include <QFont>
#include <QWidget>

namespace FormStyle {

void useFormFont(QWidget *window)
{
    QFont formFont = window->font();
    formFont.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
    formFont.setPixelSize(11);
    window->setFont(formFont);
}

} // namespace FormStyle
