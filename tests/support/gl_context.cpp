#include "tests/support/gl_context.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

SDL_Window* GLContextTest::window = nullptr;
void* GLContextTest::context = nullptr;

void GLContextTest::SetUpTestSuite() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        return;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    window = SDL_CreateWindow("gl test", 0, 0, WIDTH, HEIGHT, SDL_WINDOW_OPENGL);
    if (window) {
        context = SDL_GL_CreateContext(window);
    }
}

void GLContextTest::TearDownTestSuite() {
    if (context) {
        SDL_GL_DeleteContext(context);
    }
    if (window) {
        SDL_DestroyWindow(window);
    }
    context = nullptr;
    window = nullptr;
    SDL_Quit();
}

void GLContextTest::SetUp() {
    ASSERT_NE(context, nullptr) << "no OpenGL context: " << SDL_GetError();
    SDL_GL_MakeCurrent(window, context);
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
