// The fuzzer is built without the platform layer, whose file calls the
// lookup of data files is made of. It names its input by a path, and a path
// is what the lookup gives back as it stands.
#include "image/data_files.h"

const char* findDataFile(const char* fileName, char*, DWORD) { return fileName; }
