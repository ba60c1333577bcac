#pragma once

#include "fuselage/gui/wizard/ProgettoPageBase.h"

#include <string>

class CChildCadViewer;
class QCheckBox;
class QLabel;
class QSlider;

// Page 3: the side and top outlines over the full-view picture; outline
// templates (".dfo") imported and exported.
class CProgettoPageOutlines : public CProgettoPageBase
{
    Q_OBJECT

public:
    enum : unsigned { IDD = 106 };
    enum : int {
        IDC_PREVIEW = 1000,
        IDC_TRANSPARENCY = 1008,
        IDC_PLACEHOLDER = 1010,
        IDC_TRANSPARENCY_LABEL = 1011,
        IDC_IMPORT_SIDE = 1017,
        IDC_IMPORT_TOP = 1018,
        IDC_IMPORT_BOTH = 1019,
        IDC_EXPORT = 1020,
        IDC_EDIT = 1021,
        IDC_KEEP_SIDE = 1022,
        IDC_KEEP_TOP = 1023,
    };
    enum Halves { kSide = 1, kTop = 2, kBoth = 3 };

    explicit CProgettoPageOutlines(CProgettoSheet* sheet);

    // The halves of a template file into the project; an empty path does nothing.
    void ImportOutlines(int halves, const std::string& path);
    void ExportOutlines(const std::string& path);
    // The outline editor run modally; OK marks the project and the page changed.
    void EditOutlines();
    CChildCadViewer* GetPreview() const { return m_preview; }
    bool IsTransparencyShown() const;

    bool OnSetActive() override;
    bool OnKillActive() override;

protected:
    bool OnInitDialog() override;
    void resizeEvent(QResizeEvent* event) override;
    const char* PageClassName() const override { return "CProgettoPageOutlines"; }
    // The file dialogs; empty on Cancel.
    virtual std::string ChooseTemplate(bool save);
    virtual int RunOutlineEditor();

private:
    void PlacePreview();

    CChildCadViewer* m_preview = nullptr;
    QSlider* m_transparency = nullptr;
    QLabel* m_transparencyLabel = nullptr;
    QCheckBox* m_keepSide = nullptr;
    QCheckBox* m_keepTop = nullptr;
};
