#pragma once

#include "drawing/element/Element.h"
#include "ui/ResizableDialog.h"

#include <memory>

class CCadDrawing;
class CChildCadViewer4;
class CFontStatic;
class CProgetto;
class QButtonGroup;
class QCheckBox;

// The synchro points of one block: the front and rear section curves are
// shown together, and points are added, deleted, cleared or generated on
// the active one. OK only while both curves hold as many points. It works
// on its own copies of the curves; the opener stores the lists back.
class CSynchroPointsDlg : public CResizableDialog
{
    Q_OBJECT

public:
    enum : unsigned { IDD = 563 };
    enum : int {
        IDC_VIEWER = 1000,
        IDC_PLACEHOLDER = 1010,
        IDC_PREVIEW_3D = 1020,
        IDC_SHOW_VERTICES = 1141,
        IDC_SHOW_BOTH = 1142,
        IDC_SHOW_LABELS = 1144,
        IDC_SHOW_LINES = 1145,
        IDC_SHOW_ARROWS = 1146,
        IDC_STATUS = 1196,
        IDC_ADD = 2319,
        IDC_DELETE = 2320,
        IDC_MEASURE = 2324,
        IDC_CLEAR_FRONT = 2321,
        IDC_CLEAR_REAR = 2329,
        IDC_FRONT_ACTIVE = 2332,
        IDC_REAR_ACTIVE = 2333,
        IDC_AUTO_SHARP = 2334,
        IDC_STANDARD = 2335,
    };

    explicit CSynchroPointsDlg(QWidget* parent = nullptr);
    ~CSynchroPointsDlg() override;

    // Copies of the block's front and rear section curves with their lists.
    CElement m_front{-1};
    CElement m_rear{-1};
    CProgetto* m_pProgetto = nullptr;
    int m_nBlock = -1;

    // 0 front active (blue), 1 rear active (red).
    int m_nActive = 1;
    // 0 add, 1 delete the clicked point, 2 measure.
    int m_nMouseAction = 0;
    int m_bShowVertices = 0;
    int m_bShowBoth = 1;
    int m_bShowLabels = 1;
    int m_bShowLines = 1;
    int m_bShowArrows = 0;

    void RebuildDrawing();
    void UpdateStatus();
    // A click reported by the viewer, at its clicked point.
    void OnViewerClick();
    void OnAutoCreate();
    // The project's standard pairing of the block.
    void OnStandard();
    void OnClear(bool front);

    CChildCadViewer4* GetViewer() const { return m_viewer; }
    CCadDrawing* GetDrawing() const { return m_pDrawing.get(); }
    CFontStatic* GetStatus() const { return m_status; }

protected:
    bool OnInitDialog() override;
    void DoDataExchange(bool saveAndValidate) override;
    void OnOK() override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    // Read back, made again, shown.
    void Changed();
    void PlaceViewer();

    std::unique_ptr<CCadDrawing> m_pDrawing;
    CChildCadViewer4* m_viewer = nullptr;
    CFontStatic* m_status = nullptr;
    QButtonGroup* m_activeGroup = nullptr;
    QButtonGroup* m_actionGroup = nullptr;
    QString m_strStatusFace = QStringLiteral("Arial");
    int m_nStatusHeight = 14;
};
