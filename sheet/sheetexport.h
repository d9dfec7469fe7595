#pragma once

#include "files/fileaccess.h"

#include <QString>

class Sheet;

// Writes the print area to a vector PDF at true size on the page of the print
// settings, or to a PNG picture of the print area at the given resolution,
// chosen by the file's extension. Throws SleeveError naming the cause. Only a
// regular file is replaced; with FileAccess::Target::Stream a FIFO, a terminal
// or standard output is written into.
void exportSheet(const Sheet &sheet, const QString &path, int pngDpi = 150,
                 FileAccess::Target target = FileAccess::Target::RegularOnly);
void exportSheetPdf(const Sheet &sheet, const QString &path,
                    FileAccess::Target target = FileAccess::Target::RegularOnly);
void exportSheetPng(const Sheet &sheet, const QString &path, int dpi,
                    FileAccess::Target target = FileAccess::Target::RegularOnly);
