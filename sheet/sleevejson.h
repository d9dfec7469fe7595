#pragma once

#include <QJsonObject>

class Sleeve;

// The sleeve's whole state as the batch tool's dump writes it.
QJsonObject sleeveToJson(const Sleeve &sleeve);
