#include "tests/support/gl_context.h"
#include "tests/support/offscreen_context.h"

#include <SDL.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>

bool GLContextTest::opened = false;

void GLContextTest::SetUpTestSuite() { opened = openGLWindow(WIDTH, HEIGHT); }

void GLContextTest::TearDownTestSuite() {
    closeGLWindow();
    opened = false;
}

void GLContextTest::SetUp() {
    ASSERT_TRUE(opened) << "no OpenGL context: " << SDL_GetError();
    makeGLWindowCurrent();
    while (glGetError() != GL_NO_ERROR) {
    }
}

std::array<unsigned char, 3> GLContextTest::pixelAt(int x, int y) {
    std::array<unsigned char, 3> rgb{};
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    return rgb;
}

ScopedWorkingDirectory::ScopedWorkingDirectory() {
    previous_ = std::filesystem::current_path().string();
    std::string pattern = (std::filesystem::temp_directory_path() / "quorvax-test-XXXXXX").string();
    if (mkdtemp(pattern.data())) {
        path_ = pattern;
        std::filesystem::current_path(path_);
    }
}

ScopedWorkingDirectory::~ScopedWorkingDirectory() {
    std::filesystem::current_path(previous_);
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}
