#include "image/image.h"

unsigned char* convertToRgb(const BitmapInfoBlock*, const unsigned char*) { return nullptr; }
int loadTexture(const char*) { return -1; }
