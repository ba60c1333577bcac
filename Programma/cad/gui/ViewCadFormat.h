#pragma once

#include "cad/gui/FormatCombos.h"
#include "drawing/gui/ComboBoxLayer.h"

class CViewCad;

// The Format toolbar's layer, colour, fill colour and transparency combos
// for one CAD view: the view that is active fills them and takes their
// choices. With nothing selected a choice sets the current value; otherwise
// it changes the selected elements as one undo step.
class CViewCadFormat : public CFormatCombosOf<CViewCadFormat, CViewCad>
{
    Q_OBJECT

public:
    void UpdateAll();
    // After a command or a selection change: the layer list and the values
    // the selection shares (only while this view is the active one).
    void OnCommandEnded();
    void UpdateLayerCombo() override;
    void UpdateColorCombo() override;
    void UpdateFillColorCombo();
    void UpdateTransparencyCombo();
    void SelectFillColorInCombo(int color);
    void SelectTransparencyInCombo(int percent);
    void SyncFormatCombos(bool currentOnly);
    // After the colour chooser set the current colour (which 0) or fill
    // colour (1): the combos list and show it.
    void OnColourChosen(int which);

    void OnLayerComboSelEndOk();
    // The line or the fill colour.
    void OnColorComboSelEndOk(FormatAttribute attribute);
    void OnTransparencyComboSelEndOk();
    void OnFormatComboCloseUp();
    void OnCloseUp() override { OnFormatComboCloseUp(); }

    CFormatValues CurrentValues() const;
    int m_nCurrentTransparency = 0;

    // The layer combo's needs.
    void UpdatePropertyCombos(bool refill) override;

private:
    friend CFormatCombosOf;
    explicit CViewCadFormat(CViewCad& view);
    // Also takes the view's toolbar show and customise commands.
    void Connect() override;
    void Apply(FormatAttribute attribute, int value, int previous);
};
