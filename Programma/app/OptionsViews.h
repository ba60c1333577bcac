#pragma once

#include <vector>

class CColorTable;

// A CAD or CAM view as the options sheets reach it. The views register
// while they exist; an apply step then brings each view of its kind up to
// date (undo depth of its document, cached geometry, command-line font and
// brush, the CAM material block, redraw).
class IOptionsView
{
public:
    enum class Kind { cad, cam };

    virtual ~IOptionsView() = default;
    virtual Kind GetOptionsViewKind() const = 0;
    // undoDepthChanged: MaxNumUndo differs from the value before this apply.
    virtual void ApplyViewOptions(bool undoDepthChanged) = 0;
    // The palette of the view's drawing; null for the program's default one.
    virtual const CColorTable* GetViewPalette() const { return nullptr; }
    // The global line-pattern length of the view's drawing; null without one.
    virtual double* GetLinePatternLength() { return nullptr; }
};

void RegisterOptionsView(IOptionsView* view);
void UnregisterOptionsView(IOptionsView* view);
const std::vector<IOptionsView*>& GetOptionsViews();
