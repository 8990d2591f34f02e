#ifndef STARTUP_H
#define STARTUP_H

struct wizRequest;

// What the program sets up before it runs anything. The filter rules and the
// message handlers are Qt's, one for the whole process: the window library
// that the program loads for the rest (windowlibrary.h) finds them set.
namespace startup {

// Set but empty counts as not set, as it does for Qt itself.
bool hasDisplay();
// The offscreen or minimal platform: nobody can see a window.
bool headlessPlatform();
// Who asked to see more sees the listing's lines and the libraries' own
// words; the listing's lines print without their category's name.
void prepare(const wizRequest &request);
// Where nobody sees a window, the platform's notices about what it cannot do
// only bury the wizard's own lines: they are dropped from here on.
void quietPlatform();
// No window to show and nothing asked of the command line: says so, status 2.
int noDisplay(int argc, char *argv[]);

} // namespace startup

#endif
