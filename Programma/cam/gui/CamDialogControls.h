#pragma once

#include <QImage>
#include <QRect>
#include <QWidget>

#include <functional>

class CTool;

// Places a control on the dialog at a rectangle in dialog units, with its
// control id.
QWidget* PlaceCamControl(QWidget* dialog, QWidget* control, int id, const QRect& units);
template <class T> T* PlaceCamControl(QWidget* dialog, int id, const QRect& units)
{
    return static_cast<T*>(PlaceCamControl(dialog, new T(dialog), id, units));
}

// A picture control: a sunken frame whose inside is painted by its owner.
class CCamPicture : public QWidget
{
    Q_OBJECT

public:
    using Painter = std::function<void(QPainter& painter, const QRect& inside)>;
    explicit CCamPicture(QWidget* parent = nullptr);
    void SetPainter(Painter painter) { m_painter = std::move(painter); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Painter m_painter;
};

// "inches" (62760) or "mm" (64316).
QString CamUnitName(bool inches);

// The 20 x 20 pictures of the tree and the type list: 0 a folder, 1 to 8
// the cutters (8 stands for the router bits of types 7 to 12).
QImage CutterPicture(int index);
// The picture of a tool type in the type list (0 to 7).
inline int TypePictureIndex(int type)
{
    return type < 7 ? type : 7;
}

// The diagram of a tool type: a sample cutter of the type with its shank.
void DrawTypeDiagram(QPainter& painter, const QRect& inside, int type);
// The tool's side outline fitted into the rectangle; white when it has none.
// False when the tool has no outline.
bool DrawToolProfile(QPainter& painter, const QRect& inside, const CTool& tool);

class QComboBox;
// Fills the combo with count texts of the dialog's string items from first.
void FillComboFromDialogTexts(QComboBox* combo, unsigned dialogId, unsigned first, int count);
// String items of a dialog's lists, after the labels' items.
constexpr unsigned kListTextItem = 0xF100;
