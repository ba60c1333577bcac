#pragma once

#include "fuselage/gui/views/ChildViewSideAllegg.h"

// The labels editor of a nested sheet: only the texts of the "Labels" layer
// offer grips; they move and turn by them (a label's single grip pressed
// alone turns about it in the polar snap directions), and the delete step
// removes the one label whose grip is clicked.
class CChildViewLabels : public CChildViewSideAllegg
{
    Q_OBJECT

public:
    explicit CChildViewLabels(QWidget* parent = nullptr);

    // Button 1027 and command 32799.
    void StartDeleteLabel();

protected:
    void RenewLayerSelection() override;
    int IdlePromptId() const override;
    bool EditorClick(const CPointListPoint& point, QPoint pixel) override;
    bool AllowsDeleteGrip(CElement* element, int grip) const override;
    void DisegnaElementiDinamici(QPainter& painter) override;
    std::string ClassName() const override { return "CChildViewLabels"; }
};
