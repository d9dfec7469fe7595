/*
 * Gathers the case layouts into one list and finds one by its name; the match is exact, case
 * included.
 */
#include "sheet/layouts.h"

#include "sheet/caselayouts.h"
#include "sheet/envelopelayout.h"
#include "sheet/layout.h"

namespace Layouts {

const Layout &envelope()
{
    return envelopeLayout();
}

QVector<const Layout *> all()
{
    return {&envelopeLayout(), &jewelLayout(), &dvdLayout(), &labelLayout()};
}

const Layout *byName(const QString &name)
{
    for (const Layout *layout : all())
        if (layout->name == name)
            return layout;
    return nullptr;
}

} // namespace Layouts
