/*
 * Wraps the GL objects the renderer needs: programs built from shared shader bodies, textures
 * cached by path, and colour or depth targets that are reallocated when their size changes. The
 * objects own their GL names and delete them in their destructors, so a GL context must be current
 * then as well as during use. Many calls here leave a different texture or framebuffer bound, so
 * callers bind what they need afterwards. Finished pictures leave through ReadPixels, whose rows
 * are already in the order WritePng expects.
 */
#include "platform/sdl/GlUtil.h"

#include "platform/core/Files.h"
#include "platform/core/Log.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <vector>

namespace ash::sdl {

// The version line has to come before any other code, so defines cannot be placed ahead of it.
// GLES fragment shaders have no default precision for float or sampler2DShadow, hence the extra
// lines there.
std::string ShaderSource(std::string_view body, bool gles, std::string_view defines) {
    std::string src = gles ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                             "precision highp sampler2DShadow;\n"
                           : "#version 330 core\n";
    src += defines;
    src += body;
    return src;
}

namespace {
// Returns a shader the caller must delete, or 0 with the driver's log in error. The failed shader
// is deleted here.
GLuint Compile(GLenum type, std::string_view body, bool gles, std::string_view defines, std::string& error) {
    std::string src = ShaderSource(body, gles, defines);
    GLuint s = glCreateShader(type);
    const char* p = src.c_str();
    glShaderSource(s, 1, &p, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048];
        // GL cuts a longer log to fit and ends it with a zero, so it can be appended as a C
        // string.
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}
}  // namespace

// A vertex is 12 floats, 48 bytes: position at byte 0, normal at 12, uv at 24 and tangent at 32.
// Attribute 3 is not enabled here, since meshes carry no vertex colour. The offsets count from the
// start of the bound buffer, so that buffer must be bound before the call.
void MeshVertexLayout() {
    const GLsizei stride = 12 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(8 * sizeof(float)));
}

// A vertex is 9 floats, 36 bytes: position at byte 0, uv at 12 and colour at 20. Numbers 1 and 4
// are left out because there is no normal or tangent.
void ColoredVertexLayout() {
    const GLsizei stride = 9 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(5 * sizeof(float)));
}

Program::~Program() {
    if (id_) glDeleteProgram(id_);
}

// Compiles both stages and links them. On failure error names the stage that failed, and a vertex
// shader already compiled is deleted if the fragment shader fails. After a failed link id_ still
// holds the program object, which the destructor deletes.
bool Program::Build(std::string_view vertex, std::string_view fragment, bool gles, std::string& error,
                    std::string_view defines) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertex, gles, defines, error);
    if (!vs) return false;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, gles, defines, error);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    id_ = glCreateProgram();
    glAttachShader(id_, vs);
    glAttachShader(id_, fs);
    // Locations take effect at the next link, so they must be bound before it. The numbers match
    // the two vertex layout functions, which lets one vertex array serve different programs.
    glBindAttribLocation(id_, 0, "aPosition");
    glBindAttribLocation(id_, 1, "aNormal");
    glBindAttribLocation(id_, 2, "aUv");
    glBindAttribLocation(id_, 3, "aColor");
    glBindAttribLocation(id_, 4, "aTangent");
    glLinkProgram(id_);
    // An attached shader is only marked for deletion and goes away with the program, so this is
    // fine before the link status is read.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetProgramInfoLog(id_, sizeof log, nullptr, log);
        error = std::string("link: ") + log;
        return false;
    }
    return true;
}

// Asks the driver once per name. A name the linked program does not use is cached as -1, which the
// glUniform calls silently ignore.
GLint Program::Uniform(const char* name) {
    auto it = uniforms_.find(name);
    if (it != uniforms_.end()) return it->second;
    GLint loc = glGetUniformLocation(id_, name);
    uniforms_.emplace(name, loc);
    return loc;
}

TextureCache::~TextureCache() {
    Clear();
}

// Paths whose file failed to load hold a copy of the white texture's id, so they are skipped here
// and that id is deleted once, after the loop. References returned by Get before this are no
// longer valid.
void TextureCache::Clear() {
    for (auto& [path, t] : byPath_)
        if (t.id && t.id != white_.id) glDeleteTextures(1, &t.id);
    byPath_.clear();
    if (white_.id) glDeleteTextures(1, &white_.id);
    white_ = {};
}

// Made on first use, when a context exists, and again after Clear.
const Texture& TextureCache::White() {
    if (!white_.id) {
        const uint8_t px[4] = {255, 255, 255, 255};
        glGenTextures(1, &white_.id);
        glBindTexture(GL_TEXTURE_2D, white_.id);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
        // The default minifying filter expects mipmaps. With a single level the texture would
        // count as incomplete and not sample as white.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        white_.width = white_.height = 1;
    }
    return white_;
}

void TextureCache::ApplyFiltering(GLuint id) const {
    if (!epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic") &&
        !epoxy_has_gl_extension("GL_ARB_texture_filter_anisotropic"))
        return;
    // Level 1 means no anisotropy, so the same call also switches it off on textures that had it.
    float level = 1;
    if (anisotropic_) glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &level);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, std::min(level, 8.f));
}

void TextureCache::SetAnisotropic(bool on) {
    anisotropic_ = on;
    // Applies the choice to textures already loaded; later ones pick it up in Get. The white
    // texture is left out, as one texel has nothing to filter.
    for (auto& [path, t] : byPath_)
        if (t.id != White().id) ApplyFiltering(t.id);
}

// The reference stays valid while other textures are added, because an unordered_map does not move
// its elements when it grows. Failures are cached too, so a bad path is neither read nor logged
// again until Clear.
const Texture& TextureCache::Get(const std::string& path) {
    if (auto it = byPath_.find(path); it != byPath_.end()) return it->second;
    int w = 0, h = 0, n = 0;
    // Image files start at the top row, while GL takes the first row as the bottom, where v is 0.
    stbi_set_flip_vertically_on_load(1);
    // The data is expanded to four channels whatever the file has, while n reports the file's own
    // count.
    uint8_t* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    Texture t;
    if (!data) {
        Log::Warn("texture {}: {}", path, stbi_failure_reason() ? stbi_failure_reason() : "cannot read");
        t = White();
    } else {
        glGenTextures(1, &t.id);
        glBindTexture(GL_TEXTURE_2D, t.id);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, data);
        glGenerateMipmap(GL_TEXTURE_2D);
        // One mip level per sample: blending two costs software GL a fifth of the frame and shows
        // no difference on these surfaces.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        t.width = w;
        t.height = h;
        // Grey with alpha has two channels and RGBA four; one or three mean no alpha.
        t.hasAlpha = n == 4 || n == 2;
        stbi_image_free(data);
        ApplyFiltering(t.id);
    }
    return byPath_.emplace(path, t).first->second;
}

RenderTarget::~RenderTarget() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (color_) glDeleteTextures(1, &color_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
}

// A new size keeps the same GL names and only reallocates their storage, so ids handed out earlier
// stay valid but the old picture is lost. The window's framebuffer is left bound, so the caller
// must bind this one before drawing.
void RenderTarget::Ensure(int width, int height) {
    if (fbo_ && width == width_ && height == height_) return;
    if (!fbo_) {
        glGenFramebuffers(1, &fbo_);
        glGenTextures(1, &color_);
        glGenRenderbuffers(1, &depth_);
    }
    width_ = width;
    height_ = height;
    glBindTexture(GL_TEXTURE_2D, color_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // There are no mipmaps, so the default minifying filter would make the texture incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

DepthTarget::~DepthTarget() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (depth_) glDeleteTextures(1, &depth_);
}

bool DepthTarget::Ensure(int size) {
    if (fbo_ && size == size_) return true;
    if (!fbo_) {
        glGenFramebuffers(1, &fbo_);
        glGenTextures(1, &depth_);
    }
    size_ = size;
    glBindTexture(GL_TEXTURE_2D, depth_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                 nullptr);
    // Linear filtering of a comparing sampler blends four depth tests: the cheapest soft edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Makes a sampler2DShadow lookup return a comparison instead of the depth: 1 where the
    // reference is no farther than the stored value, 0 where something nearer was drawn.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_, 0);
    // With no colour attachment, colour output and reading are switched off; otherwise some
    // desktop drivers report the framebuffer as incomplete.
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) Log::Warn("shadow map: the depth target is not usable here; shadows are off");
    return complete;
}

std::vector<uint8_t> ReadPixels(int width, int height) {
    // Widening before multiplying keeps a large picture from overflowing int.
    std::vector<uint8_t> rows(size_t(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // GL reads bottom-up; images are stored top-down.
    std::vector<uint8_t> out(rows.size());
    size_t stride = size_t(width) * 4;
    // With height 3, output row 0 comes from GL row 2 and output row 2 from GL row 0.
    for (int y = 0; y < height; ++y)
        std::copy_n(rows.data() + size_t(height - 1 - y) * stride, stride, out.data() + size_t(y) * stride);
    return out;
}

// Encodes into memory first, so a failed encoding does not touch the file. The vector must hold
// width * height * 4 bytes, as its size is not checked here.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
              std::string& error) {
    std::string png;
    // Without captures the lambda converts to the C function pointer stb wants; the string travels
    // through ctx.
    auto append = [](void* ctx, void* data, int size) {
        static_cast<std::string*>(ctx)->append(static_cast<const char*>(data), size);
    };
    if (!stbi_write_png_to_func(append, &png, width, height, 4, rgba.data(), width * 4)) {
        error = "cannot encode the picture";
        return false;
    }
    return files::WriteAtomic(path, png, &error);
}

}  // namespace ash::sdl
