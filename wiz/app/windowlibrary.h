#ifndef WINDOWLIBRARY_H
#define WINDOWLIBRARY_H

// Everything of the program that needs a window system (the window, a
// library template's run, which may show dialogs, the listing's child, which
// draws the libraries' pictures) lives in a library of its own, loaded only
// when it is needed: the program itself links Qt Core alone, so that the
// answers and a template folder's run where nobody sees a window start without
// the window system's libraries. The library holds its own copy of the layers
// below and reads the command line again.
namespace windowLibrary {

// Which part of the library runs.
enum Part { Window, ChooseUpdate, ListingChild };

// The name the library exports its one entry by.
inline constexpr char entryName[] = "zelk_wizard_window_main";
using entryFunction = int (*)(int *argc, char **argv, int part);

// Loads the library (beside the program, or in ../lib/wiz when installed),
// unless another user could have put it there, and runs part. Without it the
// reason goes to standard error, status 1.
int run(int &argc, char **argv, Part part);
// Loads the library, if it can, and nothing else: a copy of the program that
// lists template libraries keeps the window system's libraries it brings
// for all of them (pluginScanner::setCopyPreparation).
void preload();

} // namespace windowLibrary

#endif
