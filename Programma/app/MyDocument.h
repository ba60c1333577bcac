#pragma once

#include "core/DoubleRect.h"
#include "core/TilingSettingsDlg.h"

#include <memory>

#include <string>

class CCadDrawing;

// The common base of the CAD and CAM documents: a running number shared by
// both kinds (never reused within a process), the rectangle the CAD document
// hands to a new drawing, the file path and the modified flag. Each document
// keeps the tiling settings as they were when it was made.
class CMyDocument
{
public:
    CMyDocument();
    virtual ~CMyDocument() = default;
    CMyDocument(const CMyDocument&) = delete;
    CMyDocument& operator=(const CMyDocument&) = delete;

    bool IsModified() const { return m_bModified; }
    void SetModifiedFlag(bool modified = true) { m_bModified = modified; }
    const std::string& GetPathName() const { return m_strPathName; }
    void SetPathName(const std::string& path) { m_strPathName = path; }
    // The file the document was read from, kept while its path is the one
    // it took then (a DXF file's drawing takes a ".mk1" path); empty once it
    // is saved under another one.
    void SetOpenedFile(const std::string& file)
    {
        m_strOpenedFile = file;
        m_strOpenedPath = m_strPathName;
    }
    std::string GetOpenedFile() const
    {
        return m_strPathName == m_strOpenedPath ? m_strOpenedFile : std::string();
    }
    // The drawing the print commands print and preview; null for a document
    // that has none (it then prints nothing).
    virtual CCadDrawing* GetPrintDrawing() { return nullptr; }

    int m_nDocNumber;
    int m_nDocFlag = 0;
    CDoubleRect m_rcDoc;
    std::unique_ptr<CTilingSettingsDlg> m_pTilingSettings;

private:
    std::string m_strPathName;
    std::string m_strOpenedFile;
    std::string m_strOpenedPath;
    bool m_bModified = false;
};
