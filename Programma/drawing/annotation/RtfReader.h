#pragma once

#include <string_view>

class QTextDocument;

// Reads the part of RTF that notes and frames use (bold, italic, underline,
// font face and size, colour, paragraphs with their alignment, tabs) into a
// document. False, leaving the document empty, when the bytes are not a
// well-formed RTF group.
bool ReadRtf(std::string_view bytes, QTextDocument& document);

// The RTF when it reads, else the bytes as plain text: a damaged document
// still shows what it holds.
void LoadRichTextDocument(std::string_view bytes, QTextDocument& document);
