/*
 * Declares the pages of the CAM options sheet and the sheet that collects them. Each page keeps
 * pointers to the controls made in its constructor and exchanges them with g_Opzioni in
 * DoDataExchange. The pages hold no option values of their own, so the sheet's backup is enough to
 * undo them.
 */
#pragma once

#include "app/OpzioniPages.h"

// CAM "View" (dialog 508).
class COpzioniCamPage1 : public COptionsPageBase
{
    Q_OBJECT

public:
    // Also selects the page's texts, which are looked up by this id.
    enum : unsigned { IDD = 508 };
    enum : int { IDC_TRANSPARENCY = 2158 };
    explicit COpzioniCamPage1(COptionsSheetBase* sheet);

protected:
    void DoDataExchange(bool saveAndValidate) override;

private:
    void ChooseBlockColour();

    CEditFontRows m_font;
    QCheckBox* m_checks[3] = {};
    QLineEdit* m_pointSize = nullptr;
    QLineEdit* m_minArea = nullptr;
    // Stored when the user picks an entry; DoDataExchange only loads it.
    QComboBox* m_transparency = nullptr;
};

// CAM "Mouse Cursor and grips" (dialog 509), with Reset.
class COpzioniCamPage2 : public COptionsPageBase
{
    Q_OBJECT

public:
    enum : unsigned { IDD = 509 };
    explicit COpzioniCamPage2(COptionsSheetBase* sheet);
    void OnReset();

protected:
    void DoDataExchange(bool saveAndValidate) override;

private:
    // Slot 3 is the grip size, the one field that Reset reloads.
    QLineEdit* m_edits[4] = {};
};

// CAM "Toolpath" (dialog 519), with Reset.
class COpzioniCamPage6 : public COptionsPageBase
{
    Q_OBJECT

public:
    enum : unsigned { IDD = 519 };
    explicit COpzioniCamPage6(COptionsSheetBase* sheet);
    void OnReset();

protected:
    void DoDataExchange(bool saveAndValidate) override;

private:
    // Matched by position with the options listed in DoDataExchange.
    QComboBox* m_scopes[5] = {};
    QCheckBox* m_dotted = nullptr;
    QCheckBox* m_numbers = nullptr;
};

// CAM "Import" (dialog 512).
class COpzioniCamPage5 : public COptionsPageBase
{
    Q_OBJECT

public:
    enum : unsigned { IDD = 512 };
    explicit COpzioniCamPage5(COptionsSheetBase* sheet);
    bool OnKillActive() override;

protected:
    void DoDataExchange(bool saveAndValidate) override;

private:
    QCheckBox* m_regions = nullptr;
    QCheckBox* m_polylines = nullptr;
};

// CAM "More....." (dialog 511).
class COpzioniCamPage4 : public COptionsPageBase
{
    Q_OBJECT

public:
    enum : unsigned { IDD = 511 };
    explicit COpzioniCamPage4(COptionsSheetBase* sheet);
    bool OnKillActive() override;

protected:
    void DoDataExchange(bool saveAndValidate) override;

private:
    CRightClickRows m_rightClick;
    QLineEdit* m_undo = nullptr;
    QCheckBox* m_zip = nullptr;
    QCheckBox* m_backup = nullptr;
    // Enabled only while m_backup is checked.
    QLineEdit* m_seconds = nullptr;
    QCheckBox* m_banding = nullptr;
};

// The CAM view's "Options" sheet.
class COpzioniCamSheet : public COptionsSheetBase
{
    Q_OBJECT

public:
    explicit COpzioniCamSheet(IOptionsView* view, QWidget* parent = nullptr);

protected:
    // Limits ApplyToViews to the registered CAM views.
    IOptionsView::Kind GetViewKind() const override { return IOptionsView::Kind::cam; }
};
