#pragma once

#include <string>

// What a document file holds, told by its first bytes rather than its name:
// a drawing file and a CAM drawing file (plain or zipped) by their magic, a
// DXF file by its first group past any comments, (0, "SECTION"), as the DXF
// reader sees it.
enum class EDocumentKind { unknown, drawing, camDrawing, dxf };

// The kind the bytes of the file at path show; unknown when they show none
// (empty, damaged, unreadable, or another kind of file).
EDocumentKind SniffDocumentKind(const std::string& path);

// While one lives, a file's bytes are looked at once: each later sniff of
// that file (under any of its names) answers what the first found. An open
// asks for the kind to choose its window, and again to read the file.
class CSniffOnce
{
public:
    CSniffOnce();
    ~CSniffOnce();
    CSniffOnce(const CSniffOnce&) = delete;
    CSniffOnce& operator=(const CSniffOnce&) = delete;
};

// The kind the file's extension names (".mk1", ".mk2", ".dxf", any case).
EDocumentKind DocumentKindOfExtension(const std::string& path);

// The kind to open the file as: what its bytes show; a file that shows none
// is taken by its extension, so the reader of that kind says what is wrong
// with it, as it did before its bytes were looked at.
EDocumentKind DocumentKindToOpen(const std::string& path);

// The name a document is saved under with its extension ("mk1") when the
// name chosen is path: a name whose extension belongs to another kind of
// document ("x.dxf" for a drawing) keeps it and gains the document's own
// ("x.dxf.mk1"), so no program takes the file for what it is not; other
// names stay as they are.
std::string SavePathWithExtension(const std::string& path, const std::string& extension);
