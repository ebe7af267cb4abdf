#include "models/models.h"

void normalizeVector(float*) {}
void faceNormal(const float*, float*) {}
