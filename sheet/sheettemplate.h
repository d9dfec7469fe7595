#pragma once

class Sheet;

// Puts the built-in sleeve, laid out for 25 rows, on the sheet.
void loadBuiltInTemplate(Sheet &sheet);
