#pragma once

#include "app/MyDocument.h"
#include "core/CrashDocuments.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CCadDrawing;
class CDrawingArray;
class CViewCad;

// The document of a CAD window: it owns the drawing and the further
// drawings shown with it, and decides how a drawing is made, opened,
// imported, saved and closed. The crash report may save it.
class CDocCad : public CMyDocument, public ICrashDocument
{
public:
    CDocCad();
    ~CDocCad() override;

    // A drawing handed in by another part of the program (the application's
    // pending list and title) or an empty one in the units of the units
    // setting, with the program's first styles.
    virtual bool OnNewDocument();
    // Loads the file; path then holds the name the document took (a DXF
    // import ends in ".mk1"). False leaves no document to show.
    virtual bool OnOpenDocument(std::string& path);
    virtual bool OnSaveDocument(const std::string& path);
    // False while a script holds the document (after message 63135); waits
    // for a running backup first.
    virtual bool OnCloseDocument();
    virtual bool CanCloseFrame();
    // Asks whether to save a changed drawing: false on Cancel or a failed save.
    virtual bool SaveModified();
    // Without a path the user picks one (the title, cut before " #%;/\",
    // plus ".mk1" when the document has none). A failed save leaves any
    // older file as it was.
    virtual bool DoSave(const std::string& path, bool replace);
    bool OnFileSave();
    bool OnFileSaveAs();
    virtual bool LoadFile(std::string& path, int mode);

    CCadDrawing* GetDrawing() const { return m_pDrawing.get(); }
    CCadDrawing* GetPrintDrawing() override { return m_pDrawing.get(); }
    CDrawingArray* GetDrawingArray() const { return m_pDrawingArray.get(); }
    // The crash-recovery backup, unless a script holds the document.
    void WriteBackupIfIdle();
    void RefreshAllViews();
    // The view in the active window, else the last one, else null.
    CViewCad* GetActiveCadView() const;
    void AddView(CViewCad* view);
    void RemoveView(CViewCad* view);
    const std::vector<CViewCad*>& GetViews() const { return m_views; }

    const std::string& GetTitle() const { return m_strTitle; }
    void SetTitle(const std::string& title);
    // Called with the new title whenever it changes (the window caption).
    std::function<void(const std::string&)> m_onTitleChanged;

    // The name proposed by a first save.
    std::string ProposedFileName() const;

    // The save dialog: the proposed path in, the chosen one out; false on
    // cancel. Tests set their own; null restores the file dialog.
    using SaveFileChooser = std::function<bool(const std::string& proposed, std::string& chosen)>;
    static void SetSaveFileChooser(SaveFileChooser chooser);

    // ICrashDocument
    bool IsModified() const override;
    std::string GetPathName() const override { return CMyDocument::GetPathName(); }
    std::string GetDefaultFileName() const override { return ProposedFileName(); }
    bool SaveCopyAs(const std::string& path) override;

    // Running user scripts holding the document: no backup and no close.
    int m_nScriptLocks = 0;
    // Views that had their first update.
    int m_nViewCount = 0;

protected:
    // A document of another kind of drawing (the CAM document's).
    explicit CDocCad(std::unique_ptr<CCadDrawing> drawing);
    // The extension of the document's files, without the dot.
    virtual const char* FileExtension() const { return "mk1"; }
    // The save dialog's filter string.
    virtual int SaveFilterStringId() const { return 63902; }
    virtual bool ZipOnSave() const;

private:
    void SetUnitsOfNewDrawing();
    void CopyProgramStyles();
    // The import with the program's progress window; Esc stops it.
    bool ImportDxfFile(std::string& path);

    std::unique_ptr<CCadDrawing> m_pDrawing;
    std::unique_ptr<CDrawingArray> m_pDrawingArray;
    std::vector<CViewCad*> m_views;
    std::string m_strTitle;
    // The path is the ".mk1" name an import gave: nothing of this drawing
    // was ever saved there, so a file of that name is someone else's.
    bool m_bPathFromImport = false;
};
