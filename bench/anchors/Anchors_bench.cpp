// The units that the game's benchmarks measure against, each in this small process of its own so
// that none of the game's code or data weighs on them: the peak memory of a plain SDL window with an
// OpenGL ES 3 context of the game's size and attributes, cleared and shown a few times, and the
// milliseconds of a frame that draws one opaque quad over the whole of it.
// Prints "bare_window_MiB <figure>" and "fill_ms <figure>", one a line; exits 1 when it cannot.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include <GLES3/gl3.h>
#include <SDL.h>
#include <malloc.h>

#include "../support/PeakMemory.h"

namespace {

constexpr int kWidth = 720, kHeight = 1280;

/// The attributes that the game's own window asks for, without multisampling.
void SetAttributes()
{
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
}

GLuint Compile(GLenum kind, const char* source)
{
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    return ok ? shader : 0;
}

/// A program that draws its two triangles in one opaque colour; 0 when it does not build.
GLuint QuadProgram()
{
    const GLuint vertex = Compile(GL_VERTEX_SHADER, "#version 300 es\n"
                                                    "layout(location = 0) in vec2 position;\n"
                                                    "void main() { gl_Position = vec4(position, 0.0, 1.0); }\n");
    const GLuint fragment = Compile(GL_FRAGMENT_SHADER, "#version 300 es\n"
                                                        "precision mediump float;\n"
                                                        "out vec4 colour;\n"
                                                        "void main() { colour = vec4(1.0, 0.957, 0.863, 1.0); }\n");
    if (!vertex || !fragment)
        return 0;
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    return ok ? program : 0;
}

/// Milliseconds of a frame that clears, draws the quad, shows and finishes.
double FillMs(SDL_Window* window, int frames)
{
    const GLuint program = QuadProgram();
    if (!program)
        return -1;
    const float corners[] = {-1, -1, 1, -1, -1, 1, 1, 1};
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    GLuint layout = 0;
    glGenVertexArrays(1, &layout);
    glBindVertexArray(layout);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glUseProgram(program);
    glEnable(GL_DEPTH_TEST);
    auto frame = [&] {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        SDL_GL_SwapWindow(window);
        glFinish();
    };
    for (int i = 0; i < 5; ++i)
        frame();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i)
        frame();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / frames;
}

} // namespace

int main(int, char**)
{
    // As the game does at start: software frames take twice as long while glibc trims freed memory.
    mallopt(M_TRIM_THRESHOLD, 512 << 20);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return 1;
    SetAttributes();
    SDL_Window* window = SDL_CreateWindow("anchors", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context)
        return 1;
    SDL_GL_MakeCurrent(window, context);
    SDL_GL_SetSwapInterval(0);
    glViewport(0, 0, kWidth, kHeight);
    glClearColor(0.29f, 0.17f, 0.13f, 1);
    for (int i = 0; i < 10; ++i) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        SDL_GL_SwapWindow(window);
        glFinish();
    }
    // Read before the quad's shaders are built: the window alone.
    const double peak = PeakMiB();
    const double fill = FillMs(window, 30);
    std::printf("bare_window_MiB %.3f\nfill_ms %.3f\n", peak, fill);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return peak > 0 && fill > 0 ? 0 : 1;
}
