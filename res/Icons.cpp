// The two icon groups: IDR_MAINFRAME (32 x 32 and 16 x 16), a resonance peak over a grid, and
// IDR_KESTTYPE (32 x 32), the same curve on a page.
#include "platform/framework/resources/Resources.h"
#include "res/resource.h"

namespace {

// clang-format off
static const char* const kMainIcon32[] = {
    "32 32 4 1",
    "  c #FFFFFF",
    "c c #00FFFF",
    "n c #000080",
    "r c #FF0000",
    "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn",
    "n       c       c      c       n",
    "n       c       c      c       n",
    "n       c       c      c       n",
    "n       c       c      c       n",
    "n       c       c      c       n",
    "n       c       c      c       n",
    "n       c       c      c       n",
    "nccccccccccccccccccccccccccccccn",
    "n       c       c      c       n",
    "n       c       c      c       n",
    "n       c      rc      c       n",
    "n       c      rr      c       n",
    "n       c     r r      c       n",
    "n       c     r r      c       n",
    "n       c    r  r      c       n",
    "ncccccccccccrccccrcccccccccccccn",
    "n      rrrrr    cr     c       n",
    "nrrrrrr c       cr     c       n",
    "n       c       cr     c       n",
    "n       c       cr     c       n",
    "n       c       cr     c       n",
    "n       c       c r    c       n",
    "ncccccccccccccccccrccccccccccccn",
    "n       c       c r    c       n",
    "n       c       c r    c       n",
    "n       c       c r    c       n",
    "n       c       c  r   c       n",
    "n       c       c  r   c       n",
    "n       c       c   r  c       n",
    "n       c       c   rrrrrrrrrrrn",
    "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn"
};
// clang-format on

// clang-format off
static const char* const kMainIcon16[] = {
    "16 16 4 1",
    "  c #FFFFFF",
    "c c #00FFFF",
    "n c #000080",
    "r c #FF0000",
    "nnnnnnnnnnnnnnnn",
    "n   c   c  c   n",
    "n   c   c  c   n",
    "n   c   c  c   n",
    "nccccccccccccccn",
    "n   c   c  c   n",
    "n   c  rc  c   n",
    "n   c r r  c   n",
    "ncccccrcrccccccn",
    "nrrrrr  r  c   n",
    "n   c   r  c   n",
    "ncccccccrccccccn",
    "n   c   cr c   n",
    "n   c   cr c   n",
    "n   c   crrrrrrn",
    "nnnnnnnnnnnnnnnn"
};
// clang-format on

// clang-format off
static const char* const kDocIcon32[] = {
    "32 32 5 1",
    "  c #FFFFFF",
    ". c None",
    "c c #00FFFF",
    "k c #000000",
    "r c #FF0000",
    "....kkkkkkkkkkkkkkkkkkkkkkkk....",
    "....k   c       c      c   k....",
    "....k   c       c      c   k....",
    "....k   c       c      c   k....",
    "....k   c       c      c   k....",
    "....k   c       c      c   k....",
    "....k   c       c      c   k....",
    "....k   c       c      c   k....",
    ".cccccccccccccccccccccccccccccc.",
    "....k   c       c      c   k....",
    "....k   c       c      c   k....",
    "....k   c      rc      c   k....",
    "....k   c      rr      c   k....",
    "....k   c     r r      c   k....",
    "....k   c     r r      c   k....",
    "....k   c     r r      c   k....",
    ".ccccccccccccrccrcccccccccccccc.",
    "....k   c rrr   r      c   k....",
    "....krrrrr      cr     c   k....",
    "....k   c       cr     c   k....",
    "....k   c       cr     c   k....",
    "....k   c       cr     c   k....",
    "....k   c       cr     c   k....",
    ".ccccccccccccccccrccccccccccccc.",
    "....k   c       cr     c   k....",
    "....k   c       c r    c   k....",
    "....k   c       c r    c   k....",
    "....k   c       c r    c   k....",
    "....k   c       c r    c   k....",
    "....k   c       c r    c   k....",
    "....k   c       c  rrrrrrrrk....",
    "....kkkkkkkkkkkkkkkkkkkkkkkk...."
};
// clang-format on

}  // namespace

// The pictures are in XPM form: a first string with width, height, number of colours and
// characters per pixel, then one string per colour, then one per pixel row. The 32 x 32 main
// picture thus has 1 + 4 + 32 = 37 strings, and the page picture, with its fifth colour, has 38. A
// space is the key for white, so spaces inside a row are pixels and must not be trimmed. When a
// colour is added, the count in the first string must grow with it, or a reader takes the wrong
// string for the first row.
const IconResource* AfxFindIcon(UINT id) {
  // Lists the same motif at two sizes, the larger first. The 16 x 16 picture is drawn by hand and
  // not scaled down, so a change to the curve has to be made in both arrays. No pixel here is
  // transparent: the colour table has no None entry.
  static const IconResource mainIcon{IDR_MAINFRAME, {kMainIcon32, kMainIcon16}};
  // One size only. Its dots map to None, so the area beside the page is transparent, while the
  // grid lines run past the page edge on both sides. The arrays are static, so the pointers kept
  // in these two objects stay valid for the whole run.
  static const IconResource docIcon{IDR_KESTTYPE, {kDocIcon32}};
  if (id == IDR_MAINFRAME) return &mainIcon;
  if (id == IDR_KESTTYPE) return &docIcon;
  // Any other id ends here, so callers must be ready for null.
  return nullptr;
}
