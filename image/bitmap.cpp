#include "image/image.h"

unsigned char* loadBitmapFile(const char*, BitmapInfoBlock**) { return nullptr; }
