#include "app/MyDocument.h"

namespace {
int g_documentsCreated = 0;
}

CMyDocument::CMyDocument() : m_nDocNumber(++g_documentsCreated) {}
