// The hand-built meshes and the vector helpers for their flat normals.
#pragma once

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
// Forgets which files were reported, as a new run of the program starts: for
// tests that each expect the first report.
void forgetTextureReports();
