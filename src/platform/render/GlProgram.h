#pragma once

#include <string>

struct Mat4;
struct Rgba;
struct Vec3;

// A linked GLSL program. Compile or link errors are programming errors in the
// renderer's own shaders: they assert with the driver's log (and log it).
class GlProgram {
 public:
  GlProgram(const char* name, const char* vertexSource, const char* fragmentSource);
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  void Use() const;
  // Uniform locations are looked up when set up, not per frame.
  int Uniform(const char* uniformName) const;
  bool valid() const { return program_ != 0; }

  static void Set(int location, const Mat4& m);
  static void Set(int location, Vec3 v);
  static void Set(int location, Rgba c);
  static void Set(int location, float x, float y);
  static void Set(int location, float x);
  static void Set(int location, int x);

 private:
  unsigned program_ = 0;
};
