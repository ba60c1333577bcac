#pragma once

class QPainter;

// One layer switch icon in the 20 x h cell at x, for the switches On, Add,
// Lock, Select, Snap and Print (0 to 5): the "on" form in colour, the "off"
// form as a grey outline. The layer combo and the layer lists draw them.
void DrawLayerSwitchIcon(QPainter& p, int column, int x, int h, bool on);
