#pragma once

#include <functional>
#include <string>

class CDDKCurves;
class CLineType;
class CLineTypeTable;
class QImage;

// What the line-type manager and the line-type editor do to the tables and
// the LinePatterns folder, without their windows.

// The name plus "_1", or its "_<n>" suffix counted up, until taken() is false.
std::string NextCloneName(const std::string& name, const std::function<bool(const std::string&)>& taken);

// The ".lnp" path of a line type's file: the name made safe for a file name.
std::string LineTypeFilePath(const std::string& folder, const std::string& name);

// Copies the line type's file to the first free clone name beside it, never
// over an existing file. False when there is no such file or the copy fails.
bool CloneLineTypeFile(const std::string& folder, const std::string& name);

// Appends a copy of the named entry under a free clone name; every other
// entry keeps its index. The new index, -1 when the name is not in the table.
int CloneLineTypeEntry(CLineTypeTable& table, const std::string& name);

// The elements drawn with the drawing's line type `index`, plus the elements
// of every layer that uses it.
int CountLineTypeUses(const CDDKCurves& list, int index);
// Those elements take their layer's line type, those layers the solid line;
// the entry is emptied but keeps its index.
void RemoveLineTypeKeepingIndex(CDDKCurves& list, int index);

// The scales the manager hands back: their size, at least 0.01 (view) and
// 0.0001 (object).
double ClampGlobalPatternScale(double value);
double ClampObjectPatternScale(double value);

// The first message of the editor's OK checks, 0 when the line type may be
// kept: 63196 no name, 63197 a name another program-wide line type has,
// 63193 a symbol of scale 0, 63194 a symbol of spacing 0. *askLength is set
// when the dashes add up to nothing visible (message 63195 asks).
int CheckLineTypeSetting(const CLineType& lineType, const std::string& nameAtOpening,
                         const CLineTypeTable& programTable, bool* askLength);

// The editor's preview: a circle, a closed outline with a round end and a
// straight line, all in the line type, fitted into width x height on white.
QImage RenderLineTypeSample(const CLineType& lineType, int width, int height, double patternScale);
