// Selection files of a document and the clipboard file shared by the
// programs.
#include "core/AtomicFile.h"
#include "core/BinaryStream.h"
#include "core/MemFile.h"
#include "core/NumberFormat.h"
#include "core/ProgramGlobals.h"
#include "drawing/element/Element.h"
#include "drawing/files/CadDrawing.h"
#include "drawing/list/DDKCurves.h"

#include <cstring>
#include <filesystem>

// Creates the document's folder as a side effect, although const. A failure there goes into ec and
// is not reported.
std::string CCadDrawing::GetSelectionFilePath(const std::string& name, bool sanitise) const
{
    const std::string folder = FormatC("%sDoc#%li/", g_strTempFolder.c_str(), long(m_nDocSerial));
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    std::string file = name;
    if (sanitise) {
        // Different names can meet in one file: "a/b" and "a:b" both become "a-b.sel".
        for (char& c : file)
            if (std::strchr("* :\\|.\"<>/?", c))
                c = '-';
        if (file.empty())
            file = "Unnamed";
    }
    return folder + file + ".sel";
}

// Stores the count, then that many ids; an empty selection gives a lone 0. Building it in memory
// first lets the file be replaced in one step.
bool CCadDrawing::WriteSelectionFile(const std::string& name)
{
    if (!m_pCurves)
        return false;
    CMemFile memory;
    WriteInt32LE(&memory, m_pCurves->CountSelected());
    for (CElement* e : *m_pCurves)
        if (e->IsSelected())
            WriteInt32LE(&memory, e->GetId());
    return SaveFileAtomic(GetSelectionFilePath(name, true), memory.View());
}

std::string CCadDrawing::GetClipboardFilePath()
{
    return g_strSharedFolder + "CMKV3";
}

// A file counts as valid when its first int32 equals the length of its own path: 13 for
// "/shared/CMKV3". One too short to hold the number throws and is treated as not found.
bool CCadDrawing::FindClipboardFile(std::string& path)
{
    const std::string candidate = GetClipboardFilePath();
    CFile file;
    if (file.Open(candidate, CFile::modeRead)) {
        try {
            if (ReadInt32LE(&file) == int32_t(candidate.size())) {
                path = candidate;
                return true;
            }
        } catch (const CFileException&) {
        }
    }
    path.clear();
    return false;
}
