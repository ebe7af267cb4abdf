// A game file that asks for SDL: it must not build, since the game's targets
// see the layer's public headers and nothing of what the layer is made of.
#include <SDL.h>
