#pragma once

#include "core/PointListPoint.h"
#include "fuselage/gui/views/DrawingViewBase.h"

#include <QString>
#include <QStringList>

#include <memory>

class QMenu;
class QTimer;

// The small read-only preview of a drawing that dialogs and wizard pages
// embed: zoom, pan and measure, usage tips in a help line at the bottom,
// and a context menu to fit, zoom, save the drawing as a drawing file or
// hand it to the separate CAD program.
class CChildCadViewer : public CDrawingViewBase
{
    Q_OBJECT

public:
    enum : unsigned {
        ID_FIT = 32773,
        ID_ZOOM_IN = 32774,
        ID_ZOOM_OUT = 32775,
        ID_SAVE_MK1 = 32787,
        ID_OPEN_IN_CAD = 32788,
        ID_SHOW_TIPS = 32789,
        ID_FULL_SCREEN = 32790,
        ID_SHOW_COORDINATES = 32796,
    };

    explicit CChildCadViewer(QWidget* parent = nullptr);
    ~CChildCadViewer() override;

    // The drawing shown; the host keeps it alive. Null shows nothing.
    void SetDrawing(CCadDrawing* drawing);
    CCadDrawing* GetViewDrawing() const override { return m_pDrawing; }

    // The context menu as it opens here (for the tests).
    std::unique_ptr<QMenu> BuildContextMenu();
    void RunCommand(unsigned id);

    // 32787: the drawing (its export copy) to a chosen ".mk1" file.
    void SaveDrawingAs();
    // 32788: the drawing written to a hand-over file and given to the CAD program.
    void OpenInCadEditor();
    // 32790: the drawing in the larger "Preview" dialog.
    void ShowFullScreenPreview();

    // The next tip that the help line shows whole; none when none fits.
    void ShowNextTip();
    void HideTip();
    const QString& GetTipLine() const { return m_strTipLine; }
    const QString& GetReadOut() const { return m_strReadOut; }
    int IsMeasuring() const { return m_bMeasuring; }
    int m_bShowHelpLine = 1;
    int m_bShowCoordinates = 0;
    // The "Preview" dialog may be opened (double click, command 32790).
    int m_bFullScreenAllowed = 1;

protected:
    // A viewer that keeps its tip-line preference in a section of its own.
    CChildCadViewer(QWidget* parent, const char* settingsSection);

    CDoubleRect ComputeExtents() override;
    int FitMargin() const override { return m_bShowHelpLine || m_bShowCoordinates ? 10 : 0; }
    int ReservedBottomRows() const override { return m_bShowHelpLine || m_bShowCoordinates ? 20 : 4; }
    void DisegnaElementiDinamici(QPainter& painter) override;
    std::string ClassName() const override { return "CChildCadViewer"; }
    // The cursor point as the mouse gives it; a viewer may move it onto a
    // point of its own.
    virtual void AdjustCursor(CPointListPoint&) {}
    // A left click at the (adjusted) point: true when the viewer took it,
    // so that no measure starts.
    virtual bool TakeClick(const CPointListPoint&) { return false; }
    // Saved and handed-over copies follow the display units.
    virtual bool ExportInInches() const;
    // Ends a measure in progress, its line and read-out gone.
    void CancelMeasure();

    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    CPointListPoint ClientToWorld(QPoint pixel) const;

private:
    void DrawHelpLine(QPainter& painter);
    bool TipLineFits(const QString& line) const;
    void DrawCoordinates(QPainter& painter);
    // The drawing to save or hand over: its export copy, or itself.
    void WithExportDrawing(const std::function<void(CCadDrawing&)>& work);

    const char* m_settingsSection;
    CCadDrawing* m_pDrawing = nullptr;
    QStringList m_tips;
    int m_nTipIndex = 0;
    QString m_strTipLine;
    QString m_strReadOut;
    QTimer* m_tipTimer = nullptr;
    QTimer* m_readOutTimer = nullptr;
    int m_bMeasuring = 0;
    CPointListPoint m_ptMeasure1;
    CPointListPoint m_ptCursor;
    bool m_bCursorInside = false;
};
