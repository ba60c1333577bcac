#pragma once

#include "core/ColorRef.h"

#include <cstdint>
#include <string>
#include <vector>

class CFile;

// The rich text of notes and frame texts as the program keeps it: paragraphs
// of runs, each run one character format. The stored form is RTF; this is
// the subset the program writes and understands.
struct CRtfCharFormat {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    std::string font;             // face name; empty: the document's default
    int halfPoints = 24;          // size in half points
    COLORREF color = CLR_DEFAULT; // CLR_DEFAULT: the automatic colour

    bool operator==(const CRtfCharFormat&) const = default;
};

struct CRtfRun {
    CRtfCharFormat format;
    std::string text; // UTF-8; '\t' for a tab

    bool operator==(const CRtfRun&) const = default;
};

enum class RtfAlignment : int { left = 0, centre = 1, right = 2, justify = 3 };

struct CRtfParagraph {
    RtfAlignment alignment = RtfAlignment::left;
    std::vector<int> tabStops; // twips from the left margin
    std::vector<CRtfRun> runs;

    bool operator==(const CRtfParagraph&) const = default;
};

// At least one paragraph.
struct CRtfDocument {
    std::vector<CRtfParagraph> paragraphs{1};

    bool operator==(const CRtfDocument&) const = default;
    // The plain text, paragraphs joined by '\n'.
    std::string PlainText() const;
};

// The face a run without one is written with.
extern const char* const kRtfDefaultFont;

// Reads RTF. Control words outside the subset are skipped, destinations
// other than the font and colour tables are left out, and malformed input
// (unbalanced braces, a cut-off file) gives what was read so far: never an error.
CRtfDocument ReadRtf(const std::string& bytes);
// Writes the document as RTF: the same document always gives the same bytes.
std::string WriteRtf(const CRtfDocument& document);

// The stored block of a rich text in a binary record: its size as an
// unsigned 32-bit value, then the bytes in pieces of 16384.
void WriteRtfBlock(CFile* file, const std::string& bytes);
// Throws CFileException::endOfFile, before allocating, when the stored size
// exceeds the bytes left.
std::string ReadRtfBlock(CFile* file);
constexpr uint32_t kRtfBlockPiece = 16384;
