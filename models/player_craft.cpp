// The player's craft, coloured per vertex. It gives no normal of its own and
// is lit with whatever normal is current when it is drawn.
#include "models/models.h"

#include "models/craft_shape.h"

#include <GL/gl.h>

namespace {

constexpr GLfloat BLACK[3] = {0, 0, 0};
constexpr GLfloat RED[3] = {1, 0, 0};
constexpr GLfloat GREEN[3] = {0, 1, 0};
constexpr GLfloat BLUE[3] = {0, 0, 1};
constexpr GLfloat YELLOW[3] = {1, 1, 0};
constexpr GLfloat MAGENTA[3] = {1, 0, 1};
constexpr GLfloat WHITE[3] = {1, 1, 1};

// One colour per vertex of craft::triangles, in the same order.
const GLfloat* const vertexColours[8][3] = {
    {BLACK, RED, MAGENTA}, {BLACK, RED, MAGENTA}, {RED, YELLOW, BLUE}, {RED, MAGENTA, YELLOW},
    {WHITE, WHITE, BLUE},  {WHITE, BLUE, WHITE},  {RED, BLUE, GREEN},  {RED, GREEN, BLUE},
};

}  // namespace

void drawPlayerCraft() {
    glBegin(GL_TRIANGLES);
    for (int t = 0; t < 8; ++t) {
        for (int v = 0; v < 3; ++v) {
            glColor3fv(vertexColours[t][v]);
            glVertex3fv(craft::triangles[t][v]);
        }
    }
    glEnd();
}
