#pragma once

#include <QString>

class Sheet;

// Writes the print area to a vector PDF at true size on the page of the print
// settings, or to a PNG picture of the print area at the given resolution,
// chosen by the file's extension. Throws SleeveError naming the cause.
void exportSheet(const Sheet &sheet, const QString &path, int pngDpi = 150);
void exportSheetPdf(const Sheet &sheet, const QString &path);
void exportSheetPng(const Sheet &sheet, const QString &path, int dpi);
