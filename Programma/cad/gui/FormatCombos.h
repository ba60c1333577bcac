#pragma once

#include "cad/FormatValues.h"
#include "cad/gui/DrawingComboHost.h"

#include <QObject>

#include <functional>
#include <initializer_list>
#include <utility>

class CCadDrawing;
class CComboBoxLayer;
class CComboBoxSuper;
class CLayerComboHost;
class CView2D;
class QComboBox;

// The combos of a 2D view's Format toolbar on the main window: the view
// whose window is active fills them and takes their choices. The CAD and
// CAM handlers derive from it with their own combos and values.
class CFormatCombos : public QObject
{
    Q_OBJECT

protected:
    // Named after the derived class (className), which Attached finds.
    CFormatCombos(CView2D& view, int toolbarId, const char* className);

    QComboBox* Combo(unsigned id) const;
    CComboBoxLayer* LayerCombo() const;
    CComboBoxSuper* SuperCombo(unsigned id) const;
    // The combo's choice is this view's to take.
    bool Bound() const;
    // A choice in each combo runs its handler, reported under the label,
    // then OnCloseUp; nothing while another view is active.
    void ConnectChoices(const char* label,
                        std::initializer_list<std::pair<unsigned, std::function<void()>>> choices);
    // After a choice: the keyboard back to the command line.
    virtual void OnCloseUp() = 0;
    // The layer combo filled with the host's layers, the layer selected.
    void FillLayers(CLayerComboHost& host, int layer);
    // The colour combo filled from the drawing's palette, "by layer" in
    // the colour of the layer the layer combo shows, the colour selected.
    void FillColors(CCadDrawing* drawing, int color);
    void SelectLayer(int layer);
    void SelectColor(int color);
    // The message after a change of the attribute and its undo caption.
    static int DoneMessageId(FormatAttribute attribute);
    static int UndoCaptionId(FormatAttribute attribute);

private:
    CView2D& m_view2D;
    int m_nToolbarId;
};

// The Format handler of one view type: Derived over View, made and
// connected on first use and found again after as the view's child.
template <class Derived, class View>
class CFormatCombosOf : public CFormatCombos, public CDrawingComboHost<View>
{
public:
    static Derived* Of(const View& view)
    {
        return view.template findChild<Derived*>(QString::fromLatin1(Derived::staticMetaObject.className()),
                                                 Qt::FindDirectChildrenOnly);
    }
    static Derived* Attach(View& view)
    {
        if (Derived* format = Of(view))
            return format;
        Derived* format = new Derived(view);
        static_cast<CFormatCombosOf*>(format)->Connect();
        return format;
    }

protected:
    CFormatCombosOf(View& view, int toolbarId)
        : CFormatCombos(view, toolbarId, Derived::staticMetaObject.className()), CDrawingComboHost<View>(view)
    {
    }
    // The combos' choices, and what keeps them up to date.
    virtual void Connect() = 0;
};
