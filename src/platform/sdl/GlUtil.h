#pragma once
// Small OpenGL helpers: shader programs, textures by file, and off-screen targets.
#include "platform/core/Math.h"

#include <epoxy/gl.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace ash::sdl {

// The full source the driver compiles: version line (GLSL 3.30 core or GLSL ES 3.00), defines, body.
std::string ShaderSource(std::string_view body, bool gles, std::string_view defines = {});

// Shader sources are written once for both desktop GL 3.3 and GLES 3.0; the header is added here.
class Program {
  public:
    Program() = default;
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;
    bool Build(std::string_view vertex, std::string_view fragment, bool gles, std::string& error,
               std::string_view defines = {});
    GLuint id() const { return id_; }
    GLint Uniform(const char* name);
    void Use() const { glUseProgram(id_); }

  private:
    GLuint id_ = 0;
    std::unordered_map<std::string, GLint> uniforms_;
};

// Vertex layouts (attribute 0 position, 1 normal, 2 texture coordinate, 3 colour, 4 tangent), for the
// bound vertex array and buffer: meshes are position-normal-uv-tangent, quads and billboards
// position-uv-colour.
void MeshVertexLayout();
void ColoredVertexLayout();

struct Texture {
    GLuint id = 0;
    int width = 0;
    int height = 0;
    bool hasAlpha = false;
};

// Textures read from image files, uploaded once with mipmaps. A file that does not load gives the
// white texture (and one log line).
class TextureCache {
  public:
    ~TextureCache();
    const Texture& Get(const std::string& path);
    const Texture& White();
    // Anisotropic filtering on every texture (when the driver has it).
    void SetAnisotropic(bool on);
    bool anisotropic() const { return anisotropic_; }
    void Clear();

  private:
    void ApplyFiltering(GLuint id) const;
    std::unordered_map<std::string, Texture> byPath_;
    Texture white_;
    bool anisotropic_ = false;
};

// A colour texture with a depth buffer to draw into (minimap and map cameras).
class RenderTarget {
  public:
    ~RenderTarget();
    void Ensure(int width, int height);
    GLuint framebuffer() const { return fbo_; }
    GLuint texture() const { return color_; }
    int width() const { return width_; }
    int height() const { return height_; }

  private:
    GLuint fbo_ = 0, color_ = 0, depth_ = 0;
    int width_ = 0, height_ = 0;
};

// A square depth texture to draw into and compare against (shadow maps).
class DepthTarget {
  public:
    ~DepthTarget();
    // False when the driver cannot draw into it.
    bool Ensure(int size);
    GLuint framebuffer() const { return fbo_; }
    GLuint texture() const { return depth_; }
    int size() const { return size_; }

  private:
    GLuint fbo_ = 0, depth_ = 0;
    int size_ = 0;
};

// Reads the bound framebuffer's pixels as top-to-bottom RGBA rows.
std::vector<uint8_t> ReadPixels(int width, int height);
// Writes RGBA rows (top first) as a PNG file.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
              std::string& error);

}  // namespace ash::sdl
