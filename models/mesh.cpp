/*
 * Streams triangles through immediate-mode OpenGL, working out each normal on the fly.
 */
#include "models/mesh.h"
#include "models/models.h"

#include <GL/gl.h>

void drawTexturedTriangles(const float (*triangles)[3][3], int count) {
    glBegin(GL_TRIANGLES);
    for (int t = 0; t < count; ++t) {
        float normal[3];
        faceNormal(&triangles[t][0][0], normal);
        // glVertex3fv captures the current normal, so this must precede the corners.
        glNormal3fv(normal);
        glTexCoord2f(1, 0);
        glVertex3fv(triangles[t][0]);
        glTexCoord2f(1, 1);
        glVertex3fv(triangles[t][1]);
        glTexCoord2f(0, 1);
        glVertex3fv(triangles[t][2]);
    }
    // The last normal stays current, and drawPlayerCraft sets none itself.
    glEnd();
}
