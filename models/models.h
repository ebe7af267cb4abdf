// The hand-built meshes and the vector helpers for their flat normals.
#pragma once

#include <vector>

void normalizeVector(float* v);
void faceNormal(const float* triangle, float* normal);

void drawPlayerCraft();
void drawEnemyCraft();
void drawGrid();
void drawPyramid();
void drawPyramids();

// Shows "Could not load Texture" the first time a file fails to load, and
// never again for that file.
void reportTextureFailure(const char* fileName);
// The files reported so far in this run (the callers pass string literals).
extern std::vector<const char*> reportedTextureFiles;
