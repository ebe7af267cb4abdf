/*
 * Gives each test suite one OpenGL window and each test that context made current with no old
 * errors pending. Whether the window opened is kept in a static flag, which every test's setup
 * asserts before touching OpenGL. Separately, a scoped object moves the process into a new
 * temporary directory and back, so it affects relative paths everywhere in the process.
 */
#include "tests/support/gl_context.h"
#include "tests/support/offscreen_context.h"

#include <filesystem>
#include <random>

bool GLContextTest::opened = false;

void GLContextTest::SetUpTestSuite() { opened = openGLWindow(WIDTH, HEIGHT); }

void GLContextTest::TearDownTestSuite() {
    closeGLWindow();
    opened = false;
}

void GLContextTest::SetUp() {
    ASSERT_TRUE(opened) << "no OpenGL context: " << glWindowError();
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
    namespace fs = std::filesystem;
    previous_ = fs::current_path().string();
    std::random_device seed;
    // create_directory returns false for a name already taken, so another random name is tried.
    for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
        fs::path candidate = fs::temp_directory_path() / ("quorvax-test-" + std::to_string(seed()));
        std::error_code error;
        if (fs::create_directory(candidate, error)) {
            path_ = candidate.string();
        }
    }
    if (!path_.empty()) {
        fs::current_path(path_);
    }
}

ScopedWorkingDirectory::~ScopedWorkingDirectory() {
    // Go back first: the directory should not be the current one while it is removed.
    std::filesystem::current_path(previous_);
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}
