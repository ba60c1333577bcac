#pragma once

#include "core/DoubleRect.h"
#include "core/ProgressCallbacks.h"
#include "core/SortedStringArray.h"
#include "core/ViewTransform.h"
#include "drawing/files/CadDrawingSettings.h"
#include "drawing/files/FileSaveHistory.h"
#include "drawing/files/LayerCategory.h"
#include "drawing/files/UndoManager.h"
#include "drawing/files/ViewRecords.h"
#include "drawing/styles/ColorTable.h"
#include "drawing/styles/LineweightTable.h"
#include "drawing/styles/SymbolLibrary.h"

#include <QImage>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

class CDDKCurves;
class CDrawCanvas;
struct CDxfSkipCounts;
class CFile;
class CFileException;
class CToolpathList;
class CMioMemFile;
class CLayer;
class CLayerTable;
class QPainter;

// The data of one CAD document: its entity list and the sections that travel
// with the .mk1 file, the raster background, undo and the change counters.
// The CAM drawing derives from it: its file has other sections, on the same
// opening, safe saving and backups.
class CCadDrawing
{
public:
    CCadDrawing();
    virtual ~CCadDrawing();
    CCadDrawing(const CCadDrawing&) = delete;
    CCadDrawing& operator=(const CCadDrawing&) = delete;

    // --- content ---
    void Attach(const std::string& path, CDDKCurves* list);
    bool OpenFile(const std::string& path, bool resetChain, int elementFlag);
    bool ReadFile(const std::string& path, int elementFlag);
    virtual bool ReadStream(CFile* file, int elementFlag);
    // The first bytes of the stream this drawing reads and writes.
    virtual const char* FileMagic() const { return "mk1V"; }
    // Reads the drawing of a zip archive's first entry (path names it in
    // messages): false, with a message, when the entry is damaged, cannot be
    // a drawing or states more than its packed size allows.
    bool ReadArchive(std::vector<char> archive, const std::string& path, int elementFlag);
    // What a drawing packed into that many bytes may unpack to.
    static uint64_t UnpackLimit(uint64_t packedBytes);
    // Builds the instance of every block insert of the list.
    void ExpandBlockInserts();
    // Writes through a temporary file renamed over the target; the old file
    // stays as it was and the drawing stays modified when anything fails.
    bool SaveFile(const std::string& path, bool compressed);
    virtual void WriteStream(CFile* file, bool showProgress);
    // The selection, moved so that (x, y) becomes the origin, saved as a new
    // symbol file of the symbols folder; the program's symbol library is
    // loaded again. False when nothing is selected or the file fails.
    bool SaveSelectionAsSymbol(double x, double y, const std::string& name);
    // After a drawing came in: its symbols are offered to the program's
    // library and the palette notes the colours in use.
    void RefreshAfterLoad();
    // Replaces the content by a DXF file's (CadDrawingDxf.cpp): tables,
    // blocks as symbols, entities; on success the path (the caller's too)
    // becomes the same name with ".mk1". keepUnits keeps the drawing's units,
    // else the program's current unit is taken. Progress and the cancel
    // probe are the caller's (a document's progress window and Esc); without
    // them the program's progress service shows the import. Without the DXF
    // library's reader installed the user is told DXF is not available.
    bool ImportDxf(std::string& path, bool keepUnits, const CProgressCallbacks& callbacks = {});
    // Asks for a DXF file name (the drawing's name with ".dxf", or
    // "file.dxf") and writes the drawing there through the writer the DXF
    // library installs, with the view's canvas (null: defaults). False on
    // Cancel and when the file could not be written; skipped receives the
    // per-kind counts of elements DXF got nothing of.
    bool ExportDxfFile(CDrawCanvas* canvas, CDxfSkipCounts* skipped = nullptr);

    // --- crash-recovery backup ---
    // Serialises the drawing on the calling thread and writes the file on a
    // worker; WaitBackup waits for that worker. The busy flag is taken with
    // one test-and-set, so two calls never write the same files.
    void WriteBackup();
    void WaitBackup();
    virtual std::string GetBackupPath() const;
    void Lock();
    void Unlock();
    // The commands counted in; an exception report sets the count back to 0
    // so that a command it ended blocks neither the backup nor later commands.
    int GetUsers();
    void ResetUsers();

    // --- drawing (render/CadDrawingDraw.cpp) ---
    // The elements with the drawing's tables bound to the canvas; nothing
    // (0) when the drawing is hidden, empty or outside the canvas's visible
    // rectangle, else what the canvas's end of drawing returns.
    int Draw(CDrawCanvas& canvas);

    // --- extents and layers ---
    void GetExtents(CDoubleRect& out);
    bool EnsureExtents();
    bool GetZoomAllRect(CDoubleRect& out);
    CLayer* GetLayer(int index) const;
    void SnapshotLayers();
    virtual void AdaptTolerances();

    // --- raster background ---
    bool LoadRasterFromFile(bool newPlacement);
    bool LoadRaster(double unitsPerPixel);
    void ClearRaster();
    void FadeRaster(uint32_t color);
    // Paints the part of the picture that lies in the device rectangle.
    void DrawRaster(QPainter& painter, const CViewTransform& view, int fadeLevel);
    // The picture under the elements.
    int DrawWithRaster(CDrawCanvas& canvas, int fadeLevel);
    bool HasRaster() const { return !m_pRaster.isNull(); }

    // --- undo ---
    void SaveUndoState();
    void Undo();
    void Redo();
    void ResetUndoState();
    void SetModified();
    virtual void SetUndoAction(int code);
    // The frames kept beside the elements (saved view, raster placement)
    // follow a move of the whole drawing.
    virtual void ShiftFrames(double dx, double dy);
    void SetUndoLevels(int levels);
    // An empty history of the given depth whose base is the present state;
    // the change counters start again from zero.
    void ResetUndoHistory(int levels);
    int EraseSelected(bool includePrintAreas);
    void EraseAt(int index);
    void EraseById(int32_t id);
    void ValidateStyleIndices();
    bool IsModified() const { return m_nChangesSinceSave > 0; }

    // --- selection and clipboard files (CadDrawingSelection.cpp) ---
    // The per-document folder in the temporary folder is made when missing.
    std::string GetSelectionFilePath(const std::string& name, bool sanitise) const;
    // The count of selected elements, then the id of each selected one.
    bool WriteSelectionFile(const std::string& name);
    static std::string GetClipboardFilePath();
    // True with the path when the clipboard file exists and starts with the
    // length of its own path.
    static bool FindClipboardFile(std::string& path);

    CDDKCurves* GetCurves() const { return m_pCurves.get(); }
    CUndoState* GetUndoState() const { return m_pUndoState.get(); }
    static void ResetOpenChain();
    // This program's name and version, which files record as creator and saver.
    static std::string ProgramSignature();

    static constexpr const char* kFileVersion = "V0.03";
    static constexpr int kMaxNesting = 50;
    // The largest drawing file read, plain or zipped, and the most a zipped
    // one may unpack to: a background picture alone may hold 2 GiB, but a
    // drawing of 100,000 elements with their attachments takes a few hundred
    // megabytes. A larger file is refused before it is read.
    static constexpr uint64_t kMaxFileBytes = uint64_t(1) << 31;

    std::string m_strPathName;
    CDoubleRect m_rcView;
    std::string m_strRasterFile;
    QImage m_pRaster;
    // The picture as stored in the file (TIFF), written back as it is.
    std::vector<char> m_rasterBytes;
    CDoubleRect m_rcRaster;
    CDoubleRect m_rcRasterLoaded;
    int32_t m_rcRasterPixels[4] = {0, 0, 0, 0};
    CViewTransform m_xfRaster;
    double m_dRasterUnitsPerPixel = 1.0;
    double m_dRasterDpi = 0.0;
    uint32_t m_crRasterFade = 0;
    QImage m_rasterFaded;
    CSymbolLibrary m_symbols;
    CColorTable m_colors;
    CLineweightTable m_lineWeights;
    CNamedViewMap m_namedViews;
    CCadDrawingSettings m_settings;
    CLayerCategoryArray m_layerFilters;
    CFileSaveHistory m_fileHistory;
    int32_t m_bSnappable = 1;
    // The cursor snaps to dark edges of the raster background.
    int32_t m_bRasterSnap = 0;
    int32_t m_bVisible = 1;
    CDoubleRect m_rcFileExtents;
    int32_t m_bFileExtentsRead = 0;
    int32_t m_bLimits = 0;
    CDoubleRect m_rcLimits;
    std::string m_strCreator;
    std::string m_strSaver;
    int32_t m_tCreated = 0;
    int32_t m_tSaved = 0;
    std::unique_ptr<CLayerTable> m_pLayerSnapshot;
    CUndoManager m_undo{10};
    int32_t m_nChangesSinceSave = 0;
    std::atomic<int32_t> m_nChangesSinceBackup{0};
    std::unique_ptr<CUndoState> m_pUndoState;
    int16_t m_nUndoGroup = 0;
    std::atomic<int32_t> m_bBackupRunning{0};
    std::atomic<int32_t> m_tLastBackup{0};
    int32_t m_nFadeLevel = -1;
    // The CAD views of the drawing refresh together (not stored).
    int32_t m_bSyncViews = 0;
    // The serial number of the document showing the drawing.
    int32_t m_nDocSerial = 0;
    // Fixes the time written by a save (tests, reproducible files); 0: now.
    int32_t m_tFixedSaveTime = 0;

protected:
    bool ReadRasterSection(CFile* file);
    void WriteRasterSection(CFile* file);
    bool DecodeRaster();
    // The length the kernel's tolerances follow: the largest coordinate of
    // the extents (1000 for a point-like drawing).
    static double ToleranceLength(const CDoubleRect& extents);
    // The magic of a drawing file: its first four characters must be the
    // prefix; the version after them, empty (with the message shown) when
    // unknown, damaged or newer than the newest.
    static std::string ReadFileMagic(CFile* file, const char* prefix, const char* newest);
    static void WriteExtentsRecord(CFile* file, const CDoubleRect& r);
    static CDoubleRect ReadExtentsRecord(CFile* file);
    // The sections both drawing files hold after the body: raster (written
    // here; the reader's is its own step), symbols, view, named views,
    // palette, line weights, layer categories and limits.
    void WriteSharedSections(CFile* file);
    void ReadSharedSections(CFile* file);
    // Creator, saver, the two times and the given number of reserved words;
    // read, they are taken only where they end the file.
    void WriteTrailer(CFile* file, int words);
    void ReadTrailer(CFile* file, int words);
    // A stream that ended or broke before the body was read.
    static void ReportReadFailure(CFile* file, const CFileException& e);
    // The toolpaths undo carries with the entity list (the CAM drawing's).
    virtual CToolpathList* GetUndoToolpaths() { return nullptr; }
    // The drawings being opened, nested, and those reported as circular.
    virtual CSortedStringArray& OpenChainList();
    virtual CSortedStringArray& ReportedChainList();

    std::unique_ptr<CDDKCurves> m_pCurves;

private:
    bool ReadFileExtents();
    // Kernel tolerances from the drawing's size; onlyRaise keeps a larger factor.
    static void AdaptTolerancesTo(const CDoubleRect& extents, bool onlyRaise);
    bool SaveStreamAtomic(const std::string& path);
    bool SaveCompressed(const std::string& path, const CMioMemFile& memory);

    // Commands count themselves in; the backup serialises only when none is in.
    std::mutex m_useLock;
    std::condition_variable m_useDone;
    int32_t m_nUsers = 0;
    bool m_bBusy = false;
    std::thread m_backupWorker;
};

// Reads a DXF file into an empty owning list: its tables, its blocks as
// symbols and its entities. False when the file could not be read (the
// reader has told the user why). The DXF library installs its reader at
// start-up, so that the drawing model never includes that library.
using DxfListReader = bool (*)(const std::string& path, CDDKCurves& list,
                               const CProgressCallbacks& callbacks);
// Installs a reader (null: none) and returns the previous one.
DxfListReader SetDxfListReader(DxfListReader reader);
// Writes a list as a DXF file (CDDKCurves::ExportDxf): 1, or 0 when the
// file could not be written.
using DxfListWriter = int (*)(CDDKCurves& list, const std::string& path, CDrawCanvas* canvas,
                              CDxfSkipCounts* skipped);
DxfListWriter SetDxfListWriter(DxfListWriter writer);
// The installed writer, null when none is.
DxfListWriter GetDxfListWriter();

// Tells the user a referenced drawing is missing or unreadable and lets them
// pick it elsewhere; true when the last path looked at exists.
bool BrowseForReferencedFile(std::string& path, int& picked);

// The file chooser BrowseForReferencedFile opens; the application sets its
// dialog, tests a scripted answer. Returns false on cancel.
using ReferencedFileChooser = bool (*)(const std::string& initialPath, std::string& chosen);
ReferencedFileChooser SetReferencedFileChooser(ReferencedFileChooser chooser);
