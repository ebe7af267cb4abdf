// The hand-built meshes and the vector helpers for their flat normals.
#pragma once

void normalizeVector(float* v);
void faceNormal(const float* triangle, float* normal);

void drawPlayerCraft();
void drawEnemyCraft();
void drawGrid();
void drawPyramid();
void drawPyramids();
