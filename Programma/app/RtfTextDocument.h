#pragma once

#include "core/RtfText.h"

class QTextDocument;

// The program's rich text in and out of a QTextDocument: paragraphs with
// alignment and tab stops, runs with bold, italic, underline, face, size and
// colour. Other formatting of the document is not kept.
void RtfToTextDocument(const CRtfDocument& rtf, QTextDocument* document);
CRtfDocument RtfFromTextDocument(const QTextDocument* document);
