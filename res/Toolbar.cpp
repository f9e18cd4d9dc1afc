// The toolbar IDR_MAINFRAME: eight 16 x 15 images side by side in one 16-colour bitmap.
#include "platform/framework/resources/Resources.h"
#include "res/resource.h"

namespace {

// clang-format off
static const char* const kToolbarBitmap[] = {
    "128 15 11 1",
    "  c #FFFFFF",
    ". c None",
    "G c #00FF00",
    "b c #0000FF",
    "g c #808080",
    "k c #000000",
    "l c #C0C0C0",
    "n c #000080",
    "o c #808000",
    "t c #008080",
    "y c #FFFF00",
    ".....................................................k....k.....................................................................",
    "...kkkkkkk...............kkkk....kkkkkkkkkkkkkk.......k...k......nnnnnnnn...........kkkk............kkkkkkkk..........bbbn......",
    "...k     kk..................k...kttk      kttk.......k..k.......n      n........kkkkllkkkk.........k      k.........bn..bn.....",
    "...k     k k.....kkkkk.......kk..kttk      kttk.......k.k........n      n........kookkkkook.........k      k........bn....bn....",
    "...k     kkkk....kkkkkkkkkkkk....kttk      kttk........kk........n    nnnnnnnnn..kooooooook.........k      k..............bn....",
    "...k       kk....kyyyyyyyyyyk....kttk      kttk.........k........n    n       n..kooooooook.........k      k.............bn.....",
    "...k       kk....kyyyyyyyyyyk....kttkkkkkkkkttk........kk........n    n ggggg n..koooonnnnnnnnn..kkkkkkkkkkkkkk.........bn......",
    "...k       kk....kykkkkkkkkkkkkk.kttttttttttttk.......k.k........n    n       n..koooon       n..kllllllllllllk........bn.......",
    "...k       kk....kyyooooooooook..kttttttttttttk.......k..k.......n    n ggggg n..koooon ggggg n..kllllllllllGlk........bn.......",
    "...k       kk....kyyooooooooook..kttkkkkkkkkttk.....nnn..nnn.....n    n       n..koooon       n..kllllllllllllk........bn.......",
    "...k       kk....kyyooooooooook..kttkllllnnkttk....n...nn...n....nnnnnn ggggg n..koooon ggggg n..kllkkkkkkkkllk.................",
    "...k       kk....kyooooooooooko..kttkllllnnkttk....n...nn...n.........n       n..koooon       n..kkkk      kkkk........nn.......",
    "...k       kk....kyoooooooookoo..kttkllllnnkttk....n...nn...n.........n ggggg n..koooon ggggg n.....k      k...........nn.......",
    "...kkkkkkkkkk....kkkkkkkkkkkkoo..kttkllllnnkttk.....nnn..nnn..........n       n..kkkkkn       n.....k      k....................",
    ".................................kkkkkkkkkkkkkk.......................nnnnnnnnn.......nnnnnnnnn.....kkkkkkkk...................."
};
// clang-format on

}  // namespace

// Eight commands share the bitmap in list order, and the two separators take no image: ID_EDIT_CUT
// is the fifth entry but owns the fourth image, columns 48 to 63. The bitmap is therefore 8 x 16 =
// 128 wide, as its first string says. Adding or moving a command means adding or moving its 16
// columns in all 15 rows, and a new one also changes that width; otherwise later buttons show
// their neighbour's picture. Dots are transparent, spaces are white. An id other than
// IDR_MAINFRAME gives null, and the object returned is static, so the caller must not free it.
const ToolbarResource* AfxFindToolbar(UINT id) {
  // clang-format off
  static const ToolbarResource toolbar{
      IDR_MAINFRAME,
      16,
      15,
      {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, ID_SEPARATOR, ID_EDIT_CUT, ID_EDIT_COPY,
       ID_EDIT_PASTE, ID_SEPARATOR, ID_FILE_PRINT, ID_APP_ABOUT},
      kToolbarBitmap};
  // clang-format on
  return id == IDR_MAINFRAME ? &toolbar : nullptr;
}
