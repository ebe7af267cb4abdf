// Drawing the hand-built meshes that share one texture mapping.
#pragma once

// Each triangle with its flat normal, its corners given the texture
// coordinates (1, 0), (1, 1) and (0, 1) in order, as one GL_TRIANGLES batch.
void drawTexturedTriangles(const float (*triangles)[3][3], int count);
