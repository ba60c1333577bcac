#pragma once

#include "cad/FormatValues.h"
#include "cad/gui/DrawingComboHost.h"
#include "cad/gui/FormatCombos.h"
#include "drawing/gui/ComboBoxLayer.h"

class CViewCad;

// The Format toolbar's layer, colour, fill colour and transparency combos
// for one CAD view: the view that is active fills them and takes their
// choices. With nothing selected a choice sets the current value; otherwise
// it changes the selected elements as one undo step.
class CViewCadFormat : public CFormatCombos, public CDrawingComboHost<CViewCad>
{
    Q_OBJECT

public:
    // The view's format handler, made on first use; it also takes the
    // view's toolbar show and customise commands.
    static CViewCadFormat* Attach(CViewCad& view);
    static CViewCadFormat* Of(const CViewCad& view);

    void UpdateAll();
    // After a command or a selection change: the layer list and the values
    // the selection shares (only while this view is the active one).
    void OnCommandEnded();
    void UpdateLayerCombo() override;
    void UpdateColorCombo() override;
    void UpdateFillColorCombo();
    void UpdateTransparencyCombo();
    void SelectLayerInCombo(int layer);
    void SelectColorInCombo(int color);
    void SelectFillColorInCombo(int color);
    void SelectTransparencyInCombo(int percent);
    void SyncFormatCombos(bool currentOnly);

    void OnLayerComboSelEndOk();
    void OnColorComboSelEndOk();
    void OnFillColorComboSelEndOk();
    void OnTransparencyComboSelEndOk();
    void OnFormatComboCloseUp();
    void OnCloseUp() override { OnFormatComboCloseUp(); }

    CFormatValues CurrentValues() const;
    int m_nCurrentTransparency = 0;

    // The layer combo's needs.
    void UpdatePropertyCombos(bool refill) override;

private:
    template <class T, class View> friend T* AttachFormatCombos(View& view);
    explicit CViewCadFormat(CViewCad& view);
    // The combos' choices, and what keeps them up to date.
    void Connect();
    void Apply(FormatAttribute attribute, int value, int previous, int doneId, int captionId);
};
