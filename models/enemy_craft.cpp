// The enemy craft: the player's shape, textured with "marble.bmp" and lit
// with one flat normal per triangle.
#include "models/models.h"

#include "image/image.h"
#include "models/craft_shape.h"
#include "models/mesh.h"

#include <GL/gl.h>

#include <iterator>

void drawEnemyCraft() {
    glEnable(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    // Kept: read from disk in every frame, with no texture objects: this
    // replaces the default texture's image, which the scenery list set to
    // the pyramids' earlier in the frame.
    if (loadTexture("marble.bmp") != 0) {
        reportTextureFailure("marble.bmp");
    }
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL);  // the texel colour alone

    drawTexturedTriangles(craft::triangles, std::size(craft::triangles));
    glDisable(GL_TEXTURE_2D);
}
