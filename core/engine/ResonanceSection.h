// One resonance section: the exact zero-order-hold sampling of a unity-gain second-order
// low-pass. Its constants come from (c, A) once per block; its state (x, y) lives with the caller.
#pragma once

#include <cmath>

class ResonanceSection {
 public:
  // c is 1/q (0 < c < 2), A the natural angular frequency in radians per sample (A >= 0).
  // With time in units of 1/w0 the section is dx/dt = -y + u, dy/dt = x - c*y, so the output y
  // obeys y'' + c*y' + y = u. Its eigenvalues -c/2 +- i*kappa give the decay rho and the damped
  // angle theta per sample; gx and gy integrate the state transition over one sample applied
  // to the input direction (1, 0).
  ResonanceSection(double c, double A)
      : m_c(c),
        m_kappa(std::sqrt(1.0 - c * c / 4.0)),
        m_theta(A * m_kappa),
        m_rho(std::exp(-(c * A / 2.0))),
        m_cos(std::cos(m_theta)),
        m_sin(std::sin(m_theta)),
        m_gx((1.0 - m_cos * m_rho) * c + m_sin * m_rho * (1.0 - c * c / 2.0) / m_kappa),
        m_gy(1.0 - m_rho * (m_cos + m_sin * c / (m_kappa * 2.0))) {}

  // Advances the state (x, y) by one sample with input u held over the sample; returns the
  // new y, the section's output. Both new values are formed from the old x and y:
  //   x' = rho * (cos(theta) * x + sin(theta) * (x * c/2 - y) / kappa) + u * gx
  //   y' = rho * (cos(theta) * y - sin(theta) * (y * c/2 - x) / kappa) + u * gy
  double Step(double& x, double& y, double u) const {
    const double xNew = m_rho * (m_cos * x + m_sin * (x * m_c / 2.0 - y) / m_kappa) + u * m_gx;
    const double yNew = m_rho * (m_cos * y - m_sin * (y * m_c / 2.0 - x) / m_kappa) + u * m_gy;
    x = xNew;
    y = yNew;
    return yNew;
  }

  // True when every constant is a finite number, so that a finite state stays finite.
  bool IsFinite() const {
    return std::isfinite(m_c) && std::isfinite(m_kappa) && std::isfinite(m_theta) &&
           std::isfinite(m_rho) && std::isfinite(m_gx) && std::isfinite(m_gy);
  }

  double InvQ() const { return m_c; }
  double Kappa() const { return m_kappa; }
  double Theta() const { return m_theta; }
  double Rho() const { return m_rho; }
  double Gx() const { return m_gx; }
  double Gy() const { return m_gy; }

 private:
  double m_c;
  double m_kappa;  // ratio of the damped to the natural frequency
  double m_theta;  // damped angle per sample
  double m_rho;    // decay per sample
  double m_cos;
  double m_sin;
  double m_gx;
  double m_gy;
};
