#pragma once

#include <QString>
#include <QVector>

struct Layout;

// Every disc case the program lays out, looked up by name.
namespace Layouts {

// The paper envelope: the sleeve of old, and every document of old versions.
const Layout &envelope();
// In the order the menu offers them, the envelope first.
QVector<const Layout *> all();
// nullptr for a name no layout has.
const Layout *byName(const QString &name);

} // namespace Layouts
