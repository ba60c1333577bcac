#pragma once

#include "app/OptionsSheetBase.h"

class CComboBoxSuper;

// The command-line font rows of the CAD and CAM "View" pages: face (1895),
// style (1896) and height (1897).
class CEditFontRows
{
public:
    void Create(QComboBox* face, QComboBox* style, QLineEdit* height);
    void Load();
    void Save();

    QComboBox* m_face = nullptr;
    QComboBox* m_style = nullptr;
    QLineEdit* m_height = nullptr;
};

// Fills a face combo with the screen's font families (scalable ones marked
// with the first image) and selects the face, adding it when it is missing.
void FillFontFaceCombo(QComboBox* combo, const QString& face);

// "View" (dialog 540).
class COpzioniPage1 : public COptionsPageBase
{
    Q_OBJECT

public:
    enum : unsigned { IDD = 540 };
    explicit COpzioniPage1(COptionsSheetBase* sheet);

protected:
    void DoDataExchange(bool saveAndValidate) override;

private:
    CEditFontRows m_font;
    QCheckBox* m_checks[3] = {};
    QLineEdit* m_pointSize = nullptr;
    QLineEdit* m_textHeight = nullptr;
    QLineEdit* m_minArea = nullptr;
};

// "Mouse Cursor and grips" (dialog 539).
class COpzioniPage2 : public COptionsPageBase
{
    Q_OBJECT

public:
    enum : unsigned { IDD = 539 };
    explicit COpzioniPage2(COptionsSheetBase* sheet);

protected:
    void DoDataExchange(bool saveAndValidate) override;

private:
    QLineEdit* m_edits[6] = {};
    QCheckBox* m_showIndex = nullptr;
};

// "Snaps" (dialog 538 in the CAD sheet, 510 in the CAM sheet).
class COpzioniPage3 : public COptionsPageBase
{
    Q_OBJECT

public:
    COpzioniPage3(unsigned idd, COptionsSheetBase* sheet);

protected:
    void DoDataExchange(bool saveAndValidate) override;

private:
    QLineEdit* m_edits[5] = {};
    QCheckBox* m_multi = nullptr;
};

// The right-button rows of the two "More....." pages: radios 2127/2128 and
// the delay edit 2129, enabled only with the second radio. The choice is
// taken when the page is built and written back when it is left.
class CRightClickRows
{
public:
    void Load();
    void Save();
    void UpdateEnabling();

    int m_choice = g_Opzioni.APPLICA_RIGHTCLICK_ENTER;
    QRadioButton* m_radios[2] = {};
    QLineEdit* m_delay = nullptr;
};

// "More....." (dialog 537).
class COpzioniPage4_LE : public COptionsPageBase
{
    Q_OBJECT

public:
    enum : unsigned { IDD = 537 };
    explicit COpzioniPage4_LE(COptionsSheetBase* sheet);

protected:
    void DoDataExchange(bool saveAndValidate) override;

private:
    CRightClickRows m_rightClick;
    QLineEdit* m_patternLength = nullptr;
    QCheckBox* m_mirrText = nullptr;
    QCheckBox* m_banding = nullptr;
};

// The CAD view's "Options" sheet.
class COpzioniSheet : public COptionsSheetBase
{
    Q_OBJECT

public:
    explicit COpzioniSheet(IOptionsView* view, QWidget* parent = nullptr);

protected:
    IOptionsView::Kind GetViewKind() const override { return IOptionsView::Kind::cad; }
};
