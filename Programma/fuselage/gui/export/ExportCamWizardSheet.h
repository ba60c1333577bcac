#pragma once

#include "cam/export/ExportCamSettings.h"
#include "drawing/files/DrawingArray.h"
#include "fuselage/export/SheetingParts.h"

#include "fuselage/gui/export/ExportControls.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CCadDrawing;
class CChildCadViewer;
class CDDKCurves;
class CNestingEngine;
class CProgetto;
class COriginPicture;
struct CBridgeWizardValues;
class CIntEdit;
class CLengthEdit;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QStackedWidget;

// The parts-milling export wizard over its settings record: items,
// material, cutting properties and the nested sheets' preview; Finish hands
// one drawing per sheet, with the record, to the application.
class CExportCamWizardSheet : public QDialog
{
    Q_OBJECT
public:
    // The windows it opens and the taker of each sheet; empty ones use the
    // program's dialogs (tests give their own).
    struct Services {
        std::function<bool(CTool&, QWidget*)> selectTool;
        std::function<bool(CTool&, QWidget*)> editTool;
        std::function<bool(CBridgeWizardValues&, QWidget*)> bridges;
        std::function<bool(int& precision, int& side, int& rotate180, QWidget*)> nesting;
        std::function<bool(CCadDrawing&, QWidget*)> labels;
        std::function<void(const std::string& title, CDDKCurves* list, const CExportCamSettings&)> handOver;
    };

    CExportCamWizardSheet(CProgetto& project, Services services, QWidget* parent = nullptr);
    ~CExportCamWizardSheet() override;

    int GetPage() const;
    // False when the page keeps the user (its message shown).
    bool Next();
    void Back();
    void Finish();

    CExportCamSettings& Settings() { return m_settings; }
    CSheetingPartList& Sheeting() { return m_sheeting; }
    const CDrawingArray& GetDrawings() const { return m_drawings; }
    bool IsPreviewCurrent() const { return m_current; }
    // The preview page's commands: build, nesting settings, labels editor.
    void BuildPreview();
    void EditNestingSettings();
    void EditLabels();
    // The names of the parts the last preview left out.
    const std::vector<std::string>& GetLeftOut() const { return m_leftOut; }
    // The page's widgets, by control id, for the pages that tests drive.
    QWidget* Control(int page, unsigned id) const;

private:
    QWidget* BuildItemsPage();
    QWidget* BuildMaterialPage();
    QWidget* BuildCuttingPage();
    QWidget* BuildPreviewPage();
    void ShowPage(int page, bool forward);
    void UpdateEnabling();
    void ReadItems();
    // Page 2: the values read; with check, false (and the message) when the
    // material is smaller than the largest item needs.
    bool ReadMaterial(bool check);
    void ShowMinimum();
    void ActivateCutting(bool forward);
    bool ReadCutting();
    void ShowTools();
    void ShowBridges();
    void UpdateCuttingEnabling();
    void ShowSheet(int index);

    CProgetto& m_project;
    Services m_services;
    CExportCamSettings m_settings;
    CSheetingPartList m_sheeting;
    CDrawingArray m_drawings;
    std::unique_ptr<CNestingEngine> m_engine;
    std::vector<std::string> m_leftOut;
    bool m_current = false;
    // The safe Z above the top face, as last stored.
    double m_clearance = 10.0;
    double m_largestWidth = -1, m_largestHeight = -1;
    std::vector<QWidget*> m_pages;

    QStackedWidget* m_stack = nullptr;
    WizardButtons m_buttons;
    // Page 1.
    QCheckBox* m_formers = nullptr;
    CIntEdit* m_first = nullptr;
    CIntEdit* m_last = nullptr;
    QCheckBox* m_sides = nullptr;
    QCheckBox* m_sheetingBox = nullptr;
    QCheckBox* m_spars = nullptr;
    CIntEdit* m_copies = nullptr;
    // Page 2.
    CLengthEdit* m_width = nullptr;
    CLengthEdit* m_height = nullptr;
    CLengthEdit* m_thickness = nullptr;
    QLabel* m_minWidth = nullptr;
    QLabel* m_minHeight = nullptr;
    COriginPicture* m_origin = nullptr;
    QComboBox* m_rotation = nullptr;
    CLengthEdit* m_spacing = nullptr;
    QCheckBox* m_labels = nullptr;
    QCheckBox* m_axes = nullptr;
    QCheckBox* m_upper = nullptr;
    QCheckBox* m_lower = nullptr;
    // Page 3.
    QLabel* m_cuttingName = nullptr;
    QLabel* m_engravingName = nullptr;
    QCheckBox* m_engrave = nullptr;
    CLengthEdit* m_depth = nullptr;
    CLengthEdit* m_safeZ = nullptr;
    CLengthEdit* m_home[3] = {};
    QLabel* m_status = nullptr;
    QCheckBox* m_bridges = nullptr;
    QLabel* m_bridgesText = nullptr;
    QPushButton* m_editBridges = nullptr;
    QPushButton* m_engravingButtons[2] = {};
    // Page 4.
    QPushButton* m_build = nullptr;
    QPushButton* m_adjustLabels = nullptr;
    QComboBox* m_sheetChoice = nullptr;
    CChildCadViewer* m_preview = nullptr;
};

// The material picture of the job origin: two faces (bottom, top) of 3 x 3
// spots; a click closer than 6 pixels to a spot chooses it.
class COriginPicture : public QWidget
{
    Q_OBJECT
public:
    explicit COriginPicture(QWidget* parent = nullptr);
    int GetIndex() const { return m_index; }
    void SetIndex(int index);
    // The spot's centre in a picture of the size.
    static QPointF SpotCentre(int index, const QSizeF& size);
    // The spot nearer than 6 pixels to the point, else -1.
    static int SpotAt(const QPointF& point, const QSizeF& size);

signals:
    void changed(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    int m_index = 0;
};
