#pragma once

class CMioMemFile;
class CPointList;
struct CFoamCutValues;

// The four-axis simulation job of a cut, little-endian: the version, the
// block's size and offsets, the carriages' distances and working area, the
// animation step and both carriage paths (x, y and the move byte of every
// point), lengths in display units. D is not stored: the simulator takes it
// as L + W + R.
void WriteSimulator4Job(CMioMemFile& job, const CPointList& left, const CPointList& right,
                        const CFoamCutValues& values);

// Writes the job and hands it to the four-axis simulator, which starts and
// animates it. Non-zero when the simulator was started; failures are
// reported by the hand-over.
int SendCutToSimulator4(const CPointList& left, const CPointList& right, const CFoamCutValues& values);
