// The program's entry: the framework runs the one application object, theApp.
#include "platform/framework/WinApp.h"

int main(int argc, char** argv) { return AfxWinMain(argc, argv); }
