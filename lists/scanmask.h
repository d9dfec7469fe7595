#pragma once

#include <QString>

// The scanner's extension mask. The mask is compared with the end of a file
// name exactly, character for character and case-sensitively; the dot plays no
// part. The "head" of a name is all but its last three characters.
namespace ScanMask {

// "all": the mask "*" takes every file.
bool all(const QString &mask);
// "match": the name equals its head followed by the mask.
bool match(const QString &mask, const QString &name);
// "exclude": a mask that starts with "-" takes a name that differs from its
// head followed by the rest of the mask.
bool exclude(const QString &mask, const QString &name);
// How many lines a file gets: each rule that takes it adds one, so the mask
// -ab lists x-ab twice. An empty mask takes nothing.
int acceptances(const QString &mask, const QString &name);

}
