#pragma once

#include <QIcon>

class CColorTable;
class CLineType;

// The 48 x 16 cell images of the layer lists.
inline constexpr int kLayerCellWidth = 48;
inline constexpr int kLayerCellHeight = 16;

// The row mark of a layer list: 0 a layer, 1 the current layer, 2 and 3 an
// external layer (its name beginning with "X", or not), 4 a filter.
QIcon LayerRowIcon(int kind);
// A switch icon (On, Add, Lock, Select, Snap, Print: 0 to 5), off or on.
QIcon LayerSwitchIcon(int column, bool on);
// The swatch of colour 1 to 255, inset by 2.
QIcon LayerColorIcon(const CColorTable& colors, int index);
// The preview of a line type (null: a continuous one).
QIcon LayerLineTypeIcon(const CLineType* lineType);
// The preview of a line weight in hundredths of a millimetre.
QIcon LayerLineWeightIcon(int lineweight);
