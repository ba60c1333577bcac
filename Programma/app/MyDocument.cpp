/*
 * Gives each new document the next number, starting at 1.
 */
#include "app/MyDocument.h"

namespace {
int g_documentsCreated = 0;
}

CMyDocument::CMyDocument()
    : m_nDocNumber(++g_documentsCreated), m_pTilingSettings(std::make_unique<CTilingSettingsDlg>())
{
}
