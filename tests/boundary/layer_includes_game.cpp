// A file of the layer that asks for a game header: it must not build, since
// the layer's include roots hold the layer alone.
#include "app/app.h"
