/*
 * Declares the five pages of the print layout sheet, which share the base CStampaPage and are each
 * built on a CPrintLayoutTarget. All of them override OnSetActive and OnKillActive, the hooks for
 * entering and leaving a page. The first four move their values through DoDataExchange, while the
 * raster page has its own LoadControls and StoreControls. Most control pointers have no initial
 * value here, so they must be assigned before any of these methods uses them.
 */
#pragma once

#include "app/PrintLayoutRules.h"
#include "app/PrintLayoutSheet.h"
#include "app/RasterFileTypes.h"

// Forward declarations are enough because the pages hold these types only by pointer;
// CRasterFileTypes is a member by value and needs its header.
class CPaperSizeList;
class CPosRealEdit;
class CRealEdit;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

// "General": scale, full drawing, raster output, centring, black lines.
class CStampaPage1 : public CStampaPage
{
public:
    enum : unsigned { IDD = 479 };
    CStampaPage1(const CPrintLayoutTarget& target, CStampaSheet& sheet);
    bool OnSetActive() override;
    bool OnKillActive() override;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(bool save) override;

private:
    void OnScaleToFullPage();
    void EnableRasterDependents();
    // A reference to the sheet, so the sheet must outlive this page. The other four constructors
    // take only the target.
    CStampaSheet& m_sheet;
    QLineEdit* m_name;
    QLineEdit* m_description;
    QCheckBox* m_fullDrawing;
    QCheckBox* m_raster;
    QCheckBox* m_centred;
    QCheckBox* m_forceBlack;
    CPosRealEdit* m_scale;
    QWidget* m_scaleToPage;
};

// "Printing area": a standard paper format or a custom size, the centre and
// the angle.
class CStampaPage2 : public CStampaPage
{
public:
    enum : unsigned { IDD = 480 };
    explicit CStampaPage2(const CPrintLayoutTarget& target);
    // Declared here and defined where CPaperSizeList is a complete type, since the unique_ptr
    // member cannot delete an incomplete one.
    ~CStampaPage2() override;
    bool OnSetActive() override;
    bool OnKillActive() override;
    // Changes only the stored value; the check box m_pickBox is not updated by this call.
    void SetPickGraphically(int pick) { m_pick = pick; }
    void PresetCustomPick();
    // Tells whether the dialog was ever initialised, not whether the page is visible now.
    bool WasShown() const { return IsDialogInitialized(); }
    // Handles a format chosen in the combo.
    void OnFormatChosen();

protected:
    bool OnInitDialog() override;
    void DoDataExchange(bool save) override;

private:
    void EnableControls();
    void FillCombo();
    void SelectA4();
    std::unique_ptr<CPaperSizeList> m_papers;
    // These three are ints rather than bools and start at 0, unlike the control pointers below,
    // which start without a value.
    int m_custom = 0;
    int m_pick = 0;
    int m_common = 0;
    QRadioButton* m_standardRadio;
    QRadioButton* m_customRadio;
    QCheckBox* m_commonBox;
    QCheckBox* m_pickBox;
    QComboBox* m_formats;
    CPosRealEdit* m_width;
    CPosRealEdit* m_height;
    CRealEdit* m_centreX;
    CRealEdit* m_centreY;
    CRealEdit* m_angle;
    QCheckBox* m_clip;
};

// "Printer and Paper format": the layout's own printer and the margins.
class CStampaPage3 : public CStampaPage
{
public:
    enum : unsigned { IDD = 481 };
    explicit CStampaPage3(const CPrintLayoutTarget& target);
    bool OnSetActive() override;
    bool OnKillActive() override;
    bool ShowPrinter();

protected:
    void DoDataExchange(bool save) override;

private:
    void EnableMargins();
    void OnPrinterSetting();
    QLabel* m_printerName;
    QLabel* m_format;
    QLabel* m_resolution;
    QLabel* m_orientation;
    QLabel* m_colour;
    QCheckBox* m_centred;
    CPosRealEdit* m_left;
    CPosRealEdit* m_bottom;
};

// "Tiling": sheet overlaps and the patchwork options.
class CStampaPage4 : public CStampaPage
{
public:
    enum : unsigned { IDD = 482 };
    explicit CStampaPage4(const CPrintLayoutTarget& target);
    bool OnSetActive() override;
    bool OnKillActive() override;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(bool save) override;

private:
    void ShowFirstCellPicture();
    CPosRealEdit* m_overlapX;
    CPosRealEdit* m_overlapY;
    QCheckBox* m_fanfold;
    QCheckBox* m_guides;
    QCheckBox* m_topLeft;
    QLabel* m_picture;
};

// "Print on Raster file": resolution, type, colours, file and margins.
class CStampaPage5 : public CStampaPage
{
public:
    enum : unsigned { IDD = 483 };
    explicit CStampaPage5(const CPrintLayoutTarget& target);
    bool OnSetActive() override;
    bool OnKillActive() override;
    // Public along with StoreControls and ShowSize, so code outside the page can call them too.
    void LoadControls();
    void StoreControls();
    void ShowSize();
    // Whether a bitmap of the estimated size could be made; says so.
    bool TestRasterCreation();

protected:
    bool OnInitDialog() override;

private:
    void OnTypeChanged();
    // Returns the pixel size and byte count as one RasterImageEstimate, the type that the
    // functions of PrintLayoutRules work with.
    RasterImageEstimate EstimateSize();
    CRasterFileTypes m_types;
    bool m_busy = false;
    QComboBox* m_dpi;
    QComboBox* m_type;
    QComboBox* m_colours;
    QLineEdit* m_fileName;
    CPosRealEdit* m_marginX;
    CPosRealEdit* m_marginY;
    QLabel* m_size;
};
