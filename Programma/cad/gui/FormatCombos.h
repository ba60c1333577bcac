#pragma once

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
    // the colour of the layer the layer combo shows.
    bool FillColors(CCadDrawing* drawing);

private:
    CView2D& m_view2D;
    int m_nToolbarId;
};

// The view's handler of type T, null before it is attached.
template <class T> T* AttachedFormatCombos(const QObject& view)
{
    return view.findChild<T*>(QString::fromLatin1(T::staticMetaObject.className()),
                              Qt::FindDirectChildrenOnly);
}

// The view's handler of type T, made and connected on first use.
template <class T, class View> T* AttachFormatCombos(View& view)
{
    if (T* format = AttachedFormatCombos<T>(view))
        return format;
    T* format = new T(view);
    format->Connect();
    return format;
}
