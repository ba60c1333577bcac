#pragma once

#include <string>
#include <vector>

// A document the crash report may save and offer to reopen. The CAD drawings
// register themselves while they are open; other documents stay out.
class ICrashDocument
{
public:
    virtual ~ICrashDocument() = default;
    virtual bool IsModified() const = 0;
    // The file the document was read from or saved to; empty when never saved.
    virtual std::string GetPathName() const = 0;
    // The file name (without folder) for a document never saved, such as "Drawing1.dwg".
    virtual std::string GetDefaultFileName() const = 0;
    // Writes the document to the path, leaving its own path and modified state alone.
    virtual bool SaveCopyAs(const std::string& path) = 0;
};

void RegisterCrashDocument(ICrashDocument* document);
void UnregisterCrashDocument(ICrashDocument* document);
// The registered documents in registration order.
const std::vector<ICrashDocument*>& GetCrashDocuments();

// To be called when a registered document's path changed (a Save As): the
// fatal-signal handler lists the open documents from a copy made here.
// Registering and unregistering refresh the copy themselves.
void CrashDocumentPathsChanged();
// The paths of the registered documents that have one, one per line, for the
// fatal-signal handler: no allocation, safe to read while the copy is renewed.
const char* CrashDocumentPathsForSignal(std::size_t& length);

// Saves the document under a new name beside its file (in the documents
// folder when it was never saved), "plan (recovered).dwg", "plan (recovered
// 2).dwg" ...; an existing file is never replaced. The new path, or empty
// when the document could not be saved.
std::string SaveCrashCopy(ICrashDocument& document);
