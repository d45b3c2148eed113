/*
 * Creates, converts and interpolates rotation quaternions. Euler composes three AngleAxis turns,
 * LookRotation builds perpendicular axes and hands them to FromMatrix, and Slerp and RotateTowards
 * both end in SlerpUnclamped. Inputs too short to give a direction get a fallback rotation, and
 * the interpolations normalise their result so that it stays a unit quaternion.
 */
#include "platform/math/Quat.h"

#include <algorithm>
#include <cmath>

#include "platform/math/Mathf.h"

namespace {

// Normalises an Euler angle the way angles are read back: into
// [-0.005729578, 359.99426], so that tiny negative noise stays near zero.
float NormalizeAngle(float deg) {
  // One turn is enough for the -180..180 degrees that eulerAngles passes in: -90 becomes 270,
  // while -0.001 is kept.
  if (deg < -0.005729578f) deg += 360.0f;
  if (deg > 359.99426f) deg -= 360.0f;
  return deg;
}

// Each branch first derives a component that is at least about 0.5 and divides by s, four times
// that component, so the divisor never nears zero. A half turn about x has m00 = 1 and m11 = m22 =
// -1: the trace is -1, s = 4 and x = 1.
Quat FromMatrix(Vec3 r, Vec3 u, Vec3 f) {
  // Columns r, u, f of a rotation matrix.
  float m00 = r.x, m01 = u.x, m02 = f.x;
  float m10 = r.y, m11 = u.y, m12 = f.y;
  float m20 = r.z, m21 = u.z, m22 = f.z;
  float trace = m00 + m11 + m22;
  Quat q;
  if (trace > 0.0f) {
    float s = std::sqrt(trace + 1.0f) * 2.0f;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.normalized();
}

}  // namespace

Vec3 Quat::operator*(Vec3 v) const {
  // v' = v + 2w(q×v) + 2 q×(q×v)
  Vec3 q{x, y, z};
  // Holds for unit quaternions only. A 90 degree turn about z takes (1, 0, 0) to t = (0, 1.414,
  // 0); t * w adds (0, 1, 0) and the last cross product adds (-1, 0, 0), leaving (0, 1, 0).
  Vec3 t = Vec3::Cross(q, v) * 2.0f;
  return v + t * w + Vec3::Cross(q, t);
}

Quat Quat::normalized() const {
  float m = std::sqrt(Dot(*this, *this));
  if (m < 1e-5f) return identity();
  return {x / m, y / m, z / m, w / m};
}

Quat Quat::AngleAxis(float angleDeg, Vec3 axis) {
  Vec3 n = axis.normalized();
  if (n.sqrMagnitude() == 0.0f) return identity();
  float half = angleDeg * Mathf::Deg2Rad * 0.5f;
  float s = std::sin(half);
  return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quat Quat::Euler(float xDeg, float yDeg, float zDeg) {
  // The rightmost factor acts first: z, then x, then y. eulerAngles assumes this same order.
  return AngleAxis(yDeg, Vec3::up()) * AngleAxis(xDeg, Vec3::right()) * AngleAxis(zDeg, Vec3::forward());
}

Vec3 Quat::eulerAngles() const {
  // Rotation matrix R = Ry * Rx * Rz; read the angles back from its entries.
  float xx = x * x, yy = y * y, zz = z * z;
  float xy = x * y, xz = x * z, yz = y * z, wx = w * x, wy = w * y, wz = w * z;
  float m00 = 1 - 2 * (yy + zz), m02 = 2 * (xz + wy);
  float m10 = 2 * (xy + wz), m11 = 1 - 2 * (xx + zz), m12 = 2 * (yz - wx);
  float m20 = 2 * (xz - wy), m22 = 1 - 2 * (xx + yy);
  // Rounding can push the entry slightly past 1, where asin would return NaN.
  float sx = Mathf::Clamp(-m12, -1.0f, 1.0f);
  float ax, ay, az;
  ax = std::asin(sx);
  // Near a pitch of 90 degrees either way, m02, m22, m10 and m11 all shrink toward 0, and atan2 on
  // them would return noise.
  if (std::fabs(sx) < 0.9999995f) {
    ay = std::atan2(m02, m22);
    az = std::atan2(m10, m11);
  } else {
    // Looking straight up or down: roll and yaw share an axis; put it all in yaw.
    ay = std::atan2(-m20, m00);
    az = 0.0f;
  }
  return {NormalizeAngle(ax * Mathf::Rad2Deg), NormalizeAngle(ay * Mathf::Rad2Deg),
          NormalizeAngle(az * Mathf::Rad2Deg)};
}

Quat Quat::LookRotation(Vec3 forward, Vec3 up) {
  Vec3 f = forward.normalized();
  if (f.sqrMagnitude() == 0.0f) return identity();
  Vec3 r = Vec3::Cross(up, f).normalized();
  // An up that is zero or parallel to f gives no sideways axis, so the shortest turn from +z is
  // used and roll is left to it.
  if (r.sqrMagnitude() == 0.0f) return FromToRotation(Vec3::forward(), f);
  // Recomputed because the given up need not be perpendicular to f, and FromMatrix needs
  // perpendicular axes.
  Vec3 u = Vec3::Cross(f, r);
  return FromMatrix(r, u, f);
}

Quat Quat::FromToRotation(Vec3 from, Vec3 to) {
  Vec3 a = from.normalized(), b = to.normalized();
  if (a.sqrMagnitude() == 0.0f || b.sqrMagnitude() == 0.0f) return identity();
  float d = Vec3::Dot(a, b);
  if (d >= 1.0f - 1e-6f) return identity();
  if (d <= -1.0f + 1e-6f) {
    // Opposite vectors: turn half a circle about any axis perpendicular to a.
    Vec3 axis = Vec3::Cross(Vec3::right(), a);
    // When a lies along x its cross product with right vanishes, so up serves instead.
    if (axis.sqrMagnitude() < 1e-6f) axis = Vec3::Cross(Vec3::up(), a);
    return AngleAxis(180.0f, axis);
  }
  Vec3 c = Vec3::Cross(a, b);
  // The cross product has length sin(angle) and w is 1 + cos(angle), which normalise to the sine
  // and cosine of the half angle. At 90 degrees both are 1 and become 0.707. Near 180 degrees both
  // vanish, hence the branch above.
  return Quat{c.x, c.y, c.z, 1.0f + d}.normalized();
}

Quat Quat::Lerp(const Quat& a, const Quat& b, float t) {
  t = Mathf::Clamp01(t);
  Quat c = b;
  // b and -b are the same rotation; the one on a's side gives the shorter arc.
  if (Dot(a, b) < 0.0f) c = {-b.x, -b.y, -b.z, -b.w};
  return Quat{a.x + (c.x - a.x) * t, a.y + (c.y - a.y) * t, a.z + (c.z - a.z) * t, a.w + (c.w - a.w) * t}
      .normalized();
}

Quat Quat::Slerp(const Quat& a, const Quat& b, float t) { return SlerpUnclamped(a, b, Mathf::Clamp01(t)); }

Quat Quat::SlerpUnclamped(const Quat& a, const Quat& b, float t) {
  float d = Dot(a, b);
  Quat c = b;
  if (d < 0.0f) {
    d = -d;
    c = {-b.x, -b.y, -b.z, -b.w};
  }
  // For rotations within about 3.6 degrees sin(theta) is close to 0, so a linear blend replaces
  // the division by it.
  if (d > 0.9995f) {
    return Quat{a.x + (c.x - a.x) * t, a.y + (c.y - a.y) * t, a.z + (c.z - a.z) * t, a.w + (c.w - a.w) * t}
        .normalized();
  }
  float theta = std::acos(d);
  float s = std::sin(theta);
  float wa = std::sin((1.0f - t) * theta) / s;
  float wb = std::sin(t * theta) / s;
  return Quat{a.x * wa + c.x * wb, a.y * wa + c.y * wb, a.z * wa + c.z * wb, a.w * wa + c.w * wb}.normalized();
}

float Quat::Angle(const Quat& a, const Quat& b) {
  // The absolute value treats q and -q as one rotation, and the cap keeps rounding inside acos's
  // domain.
  float d = std::min(std::fabs(Dot(a, b)), 1.0f);
  return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
}

Quat Quat::RotateTowards(const Quat& from, const Quat& to, float maxDegreesDelta) {
  float angle = Angle(from, to);
  // Also keeps the division below from meeting zero. For 90 degrees apart and a step of 30, t is
  // 1/3; a step beyond the angle stops at to, and a negative step turns away from it.
  if (angle == 0.0f) return to;
  return SlerpUnclamped(from, to, std::min(1.0f, maxDegreesDelta / angle));
}
