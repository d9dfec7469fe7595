#pragma once

#include "sheet/sheet.h"

// Switches the sheet's protection off for a command and back on however the
// command ends, an error included.
class ProtectionGuard
{
public:
    explicit ProtectionGuard(Sheet &sheet) : m_sheet(sheet) { m_sheet.SetEnableProtection(false); }
    ~ProtectionGuard() { m_sheet.SetEnableProtection(true); }
    ProtectionGuard(const ProtectionGuard &) = delete;
    ProtectionGuard &operator=(const ProtectionGuard &) = delete;

private:
    Sheet &m_sheet;
};
