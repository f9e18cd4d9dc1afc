// WaveOutBlocks: the completion window's message map.
#include "tests/support/WaveOutBlocks.h"

BEGIN_MESSAGE_MAP(CompletionWnd, CWnd)
ON_MESSAGE(MM_WOM_DONE, OnWomDone)
END_MESSAGE_MAP()
