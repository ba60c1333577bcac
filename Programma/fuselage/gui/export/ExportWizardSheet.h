#pragma once

#include "drawing/files/DrawingArray.h"
#include "fuselage/export/PartsLayout.h"
#include "fuselage/export/SheetingParts.h"

#include "fuselage/gui/export/ExportControls.h"

#include <QDialog>

#include <functional>
#include <string>

class CChildCadViewer;
class CDDKCurves;
class CIntEdit;
class CLengthEdit;
class CProgetto;
class QCheckBox;
class QComboBox;
class QPushButton;
class QRadioButton;
class QStackedWidget;

// The parts-drawing export wizard: items, drawing size and properties, and
// a preview of the drawings; Finish hands every drawing to the application.
class CExportWizardSheet : public QDialog
{
    Q_OBJECT
public:
    // What the application gives: the paper sizes listed larger than the
    // minimum (filling the combo), the chosen entry, and the taker of each
    // finished drawing's list (title, list, extents).
    struct Services {
        std::function<void(QComboBox*, double minWidth, double minHeight)> fillPapers;
        std::function<int(const QComboBox*, std::string& name, double& width, double& height,
                          uint8_t& rotated)>
            selectedPaper;
        std::function<void(const std::string& title, CDDKCurves* list, const CDoubleRect& extents)> handOver;
    };

    CExportWizardSheet(CProgetto& project, Services services, QWidget* parent = nullptr);
    ~CExportWizardSheet() override;

    int GetPage() const;
    // False when the page keeps the user (its message shown).
    bool Next();
    void Back();
    void Finish();
    const CDrawingArray& GetDrawings() const { return m_drawings; }
    CPartsDrawingSettings& Settings() { return m_settings; }

    int finished = 0;

private:
    QWidget* BuildItemsPage();
    QWidget* BuildSizePage();
    QWidget* BuildPreviewPage();
    void ShowPage(int page);
    QWidget* PageWidget(int page) const;
    void ReadItems();
    void ReadSize();
    void FillPapers();
    void BuildDrawings();
    void ShowDrawing(int index);
    void UpdateEnabling();

    CProgetto& m_project;
    Services m_services;
    CPartsDrawingSettings m_settings;
    CSheetingPartList m_sheeting;
    CDrawingArray m_drawings;
    QStackedWidget* m_stack = nullptr;
    WizardButtons m_buttons;
    QCheckBox* m_formers = nullptr;
    CIntEdit* m_formersFrom = nullptr;
    CIntEdit* m_formersTo = nullptr;
    QCheckBox* m_full = nullptr;
    CIntEdit* m_fullFrom = nullptr;
    CIntEdit* m_fullTo = nullptr;
    QCheckBox* m_sides = nullptr;
    QCheckBox* m_sheetingBox = nullptr;
    QCheckBox* m_spars = nullptr;
    QCheckBox* m_views = nullptr;
    QRadioButton* m_free = nullptr;
    QRadioButton* m_paper = nullptr;
    QComboBox* m_papers = nullptr;
    CLengthEdit* m_spacing = nullptr;
    QCheckBox* m_labels = nullptr;
    QCheckBox* m_axes = nullptr;
    QCheckBox* m_fill = nullptr;
    QCheckBox* m_perType = nullptr;
    QComboBox* m_drawingChoice = nullptr;
    CChildCadViewer* m_preview = nullptr;
};
