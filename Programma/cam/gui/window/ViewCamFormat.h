#pragma once

#include "cad/gui/FormatCombos.h"
#include "cam/gui/window/ViewCam.h"
#include "drawing/files/CamDrawing.h"
#include "drawing/gui/ComboBoxLayer.h"

#include <cstdint>

class CViewCam;
class QTimer;

// The machining Format toolbar's layer and colour combos for one CAM view:
// the active view fills them and takes their choices. With nothing selected
// a choice sets the current value; otherwise it changes the selected
// elements as one undo step and the current value stays.
class CViewCamFormat : public CFormatCombosOf<CViewCamFormat, CViewCam>
{
    Q_OBJECT

public:
    // Both combos for this view; a timer does it whenever the drawing, the
    // selection or the current values change while the view is active.
    void Refill();
    void UpdateLayerCombo() override;
    void UpdateColorCombo() override;
    // The selection's common layer and colour (print layouts aside), or the
    // current ones.
    void UpdatePropertyCombos(bool currentOnly) override;

    void OnSelEndOkLayerCombo();
    void OnSelEndOkColorCombo();
    void OnCloseUpPropertyCombo();
    void OnCloseUp() override { OnCloseUpPropertyCombo(); }

private:
    friend CFormatCombosOf;
    explicit CViewCamFormat(CViewCam& view);
    void Connect() override;
    void Apply(FormatAttribute attribute, int value, int previous);
    // What the combos show depends on; a change refills them.
    uint64_t Signature() const;

    QTimer* m_watch = nullptr;
    uint64_t m_signature = 0;
};
