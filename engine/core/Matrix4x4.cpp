/*
 * Builds, combines, applies and inverts affine transforms for column vectors. Rotation and scale
 * sit in the upper-left 3x3 and translation in the last column; TRS and InverseAffine leave the
 * bottom row at its default 0 0 0 1, which MultiplyPoint takes for granted.
 */
#include "engine/core/Matrix4x4.h"

#include <cmath>

namespace engine {

Matrix4x4 Matrix4x4::TRS(Vector3 t, const Quaternion& r, Vector3 s) {
    Matrix4x4 out;
    // Each column is a scaled axis after rotation, so scale applies first, then rotation, then
    // translation. With no rotation, scale 2 and t.x = 5, the point x = 1 lands at 2 + 5 = 7.
    Vector3 cx = r * Vector3{s.x, 0, 0};
    Vector3 cy = r * Vector3{0, s.y, 0};
    Vector3 cz = r * Vector3{0, 0, s.z};
    out.m[0][0] = cx.x;
    out.m[1][0] = cx.y;
    out.m[2][0] = cx.z;
    out.m[0][1] = cy.x;
    out.m[1][1] = cy.y;
    out.m[2][1] = cy.z;
    out.m[0][2] = cz.x;
    out.m[1][2] = cz.y;
    out.m[2][2] = cz.z;
    out.m[0][3] = t.x;
    out.m[1][3] = t.y;
    out.m[2][3] = t.z;
    return out;
}

// The right-hand matrix acts first: (a * b) applied to a point equals a applied to b's result.
Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
    Matrix4x4 out;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) sum += m[i][k] * o.m[k][j];
            out.m[i][j] = sum;
        }
    return out;
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3], m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
            m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]};
}

// Leaves out the last column, so directions and offsets are not moved by the translation.
Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
    return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
            m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
}

Matrix4x4 Matrix4x4::InverseAffine() const {
    // Invert the 3x3 part by cofactors, then the translation.
    float a = m[0][0], b = m[0][1], c = m[0][2];
    float d = m[1][0], e = m[1][1], f = m[1][2];
    float g = m[2][0], h = m[2][1], i = m[2][2];
    float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
    float det = a * A + b * B + c * C;
    Matrix4x4 out;
    // Very small scales count as singular too: a uniform 0.00005 has a determinant of about
    // 1.25e-13 and gives the identity, without translation.
    if (std::fabs(det) < 1e-12f) return out;
    float inv = 1.0f / det;
    out.m[0][0] = A * inv;
    out.m[0][1] = -(b * i - c * h) * inv;
    out.m[0][2] = (b * f - c * e) * inv;
    out.m[1][0] = B * inv;
    out.m[1][1] = (a * i - c * g) * inv;
    out.m[1][2] = -(a * f - c * d) * inv;
    out.m[2][0] = C * inv;
    out.m[2][1] = -(a * h - b * g) * inv;
    out.m[2][2] = (a * e - b * d) * inv;
    Vector3 t{m[0][3], m[1][3], m[2][3]};
    // From p' = M p + t follows p = inv(M) p' - inv(M) t. Scale 2 with translation 6 gives scale
    // 0.5 and translation -3.
    Vector3 it = out.MultiplyVector(t);
    out.m[0][3] = -it.x;
    out.m[1][3] = -it.y;
    out.m[2][3] = -it.z;
    return out;
}

}  // namespace engine
