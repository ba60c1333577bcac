#pragma once

#include <QDialog>

#include <memory>

class CCadDrawing;
class CChildCadViewer;
class CIntEdit;
class CLengthEdit;
class CProgetto;
class CSheetingPartList;
class QCheckBox;
class QLineEdit;
class QRadioButton;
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
    // The edited values into the selected part, which is built again; false
    // when a field refuses its text (its message shown).
    bool Apply();
    // The points along the length and around the width taken: the formers
    // developed again and every part rebuilt with the slot tolerance they
    // give. False when a field refuses its text.
    bool ApplyGlobal();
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
    CLengthEdit* m_tolerance = nullptr;
    CIntEdit* m_pointsAlong = nullptr;
    CIntEdit* m_pointsAround = nullptr;
    QRadioButton* m_show[3] = {};
    CChildCadViewer* m_preview = nullptr;
};
