#pragma once

#include <QDialog>

#include <memory>

class CCadDrawing;
class CChildCadViewer;
class CProgetto;
class CSheetingPartList;
class QCheckBox;
class QDoubleSpinBox;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class QTreeWidget;

// Chooses the sheeting parts the export lays out and adjusts each one:
// name, forced splits and slot cutting; a double click selects a part.
class CSheetingPartsDlg : public QDialog
{
    Q_OBJECT
public:
    enum : unsigned { IDD = 561 };
    CSheetingPartsDlg(CProgetto& project, CSheetingPartList& parts, QWidget* parent = nullptr);
    ~CSheetingPartsDlg() override;

    QTreeWidget* GetList() const { return m_list; }
    void ToggleSelected();
    // The edited values into the selected part, which is built again.
    void Apply();
    // The points along the length and around the width taken: the formers
    // developed again and every part rebuilt with the slot tolerance they give.
    void ApplyGlobal();
    void FillList();
    // The sheeting surfaces in the 3D Preview, the selected part's side highlighted.
    void Preview3D();

private:
    int SelectedPart() const;
    void ShowSettings();
    void DrawPreview();

    CProgetto& m_project;
    CSheetingPartList& m_parts;
    std::unique_ptr<CCadDrawing> m_drawing;
    QTreeWidget* m_list = nullptr;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_splits = nullptr;
    QCheckBox* m_nearFormers = nullptr;
    QDoubleSpinBox* m_tolerance = nullptr;
    QSpinBox* m_pointsAlong = nullptr;
    QSpinBox* m_pointsAround = nullptr;
    QRadioButton* m_show[3] = {};
    CChildCadViewer* m_preview = nullptr;
};
