/*
 * Builds a GLSL program from two source strings and sends uniform values to it. The constructor
 * compiles both stages, links them and logs the driver's text on failure. Callers then look up
 * locations with Uniform, call Use, and after that Set, which writes to whichever program is in
 * use at that moment.
 */
#include "platform/render/GlProgram.h"

#include <epoxy/gl.h>

#include <cassert>

#include "platform/core/Log.h"
#include "platform/math/Mat4.h"
#include "platform/math/Rgba.h"
#include "platform/math/Vec3.h"

namespace {

// Returns the shader even when compiling failed; where assert is compiled out, the link step then
// fails and logs as well.
unsigned Compile(const char* name, GLenum type, const char* source) {
  unsigned shader = glCreateShader(type);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == 0) {
    char text[2048];
    glGetShaderInfoLog(shader, sizeof text, nullptr, text);
    Log::Error(std::string("renderer: shader ") + name + " does not compile: " + text);
    assert(false && "A renderer shader failed to compile: fix the GLSL named in the log");
  }
  return shader;
}

}  // namespace

GlProgram::GlProgram(const char* name, const char* vertexSource, const char* fragmentSource) {
  unsigned vs = Compile(name, GL_VERTEX_SHADER, vertexSource);
  unsigned fs = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
  program_ = glCreateProgram();
  glAttachShader(program_, vs);
  glAttachShader(program_, fs);
  glLinkProgram(program_);
  // This only marks them: attached shaders live on until the program is deleted.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (ok == 0) {
    char text[2048];
    glGetProgramInfoLog(program_, sizeof text, nullptr, text);
    Log::Error(std::string("renderer: program ") + name + " does not link: " + text);
    assert(false && "A renderer program failed to link: fix the GLSL named in the log");
  }
}

GlProgram::~GlProgram() {
  if (program_ != 0) glDeleteProgram(program_);
}

void GlProgram::Use() const { glUseProgram(program_); }
int GlProgram::Uniform(const char* uniformName) const { return glGetUniformLocation(program_, uniformName); }

// GL_FALSE uploads the 16 floats as they lie, column by column. OpenGL silently ignores a location
// of -1, here and in the other overloads.
void GlProgram::Set(int location, const Mat4& m) { glUniformMatrix4fv(location, 1, GL_FALSE, m.m); }
void GlProgram::Set(int location, Vec3 v) { glUniform3f(location, v.x, v.y, v.z); }
void GlProgram::Set(int location, Rgba c) { glUniform4f(location, c.r, c.g, c.b, c.a); }
void GlProgram::Set(int location, float x, float y) { glUniform2f(location, x, y); }
void GlProgram::Set(int location, float x) { glUniform1f(location, x); }
void GlProgram::Set(int location, int x) { glUniform1i(location, x); }
