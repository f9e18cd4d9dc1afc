// Reference streams for the playback tests: what a view plays, computed by an off-screen view
// through the same synthesis, and how far a playing view has come in it.
#pragma once

#include <vector>

class CKestView;

// Appends nBlocks blocks of the view's stream to stream.
void AppendBlocks(CKestView& view, std::vector<short>& stream, int nBlocks);
// The first nBlocks blocks that a new view plays.
std::vector<short> NewViewStream(int nBlocks);
// Appends blocks of reference's stream until reference's source phase and section states are
// those of playing: the number of blocks appended, or -1 if not within nMaxBlocks.
int CatchUp(CKestView& reference, const CKestView& playing, std::vector<short>& stream,
            int nMaxBlocks);
// Gives to a view the points and source settings, entered and derived, of another.
void CopyParameters(const CKestView& from, CKestView& to);
