#include "amplifier/two_port.h"

#include <cmath>
#include <complex>
#include <limits>

#include "state/constants.h"

namespace zv {

namespace {

bool finite(Polar p) { return std::isfinite(p.mag) && std::isfinite(p.ang); }

}  // namespace

Stability stabilityOf(const SParams& s) {
  Stability k;
  const Polar delta = s.s11 * s.s22 - s.s12 * s.s21;
  k.deltaMag = delta.mag;
  k.deltaAng = delta.ang;
  const double d2 = k.deltaMag * k.deltaMag;
  const double a11 = s.s11.mag * s.s11.mag;
  const double a22 = s.s22.mag * s.s22.mag;
  k.B1 = ((a11 + 1) - a22) - d2;
  k.B2 = ((a22 + 1) - a11) - d2;
  k.rootSignIn = k.B1 >= 0 ? -1 : 1;
  k.rootSignOut = k.B2 >= 0 ? -1 : 1;
  k.b1SignChar = k.B1 >= 0 ? '+' : '-';
  const double num = ((d2 + 1) - a11) - a22;
  const double den = 2 * std::fabs(s.s21.mag) * std::fabs(s.s12.mag);
  k.K = num / den;
  if (den == 0 || !std::isfinite(k.K)) k.K = num >= 0 ? 1e12 : -1e12;
  return k;
}

double maxStableGainDb(const SParams& s) {
  const double ratio = std::fabs(s.s21.mag) / std::fabs(s.s12.mag);
  // A zero |S12| or |S21| makes the ratio unbounded or zero; the figure is
  // held at +-300 dB, far beyond any device, rather than shown as infinite.
  if (!(ratio > 0)) return -300;
  if (!std::isfinite(ratio)) return 300;
  return 10 * std::log(ratio) / std::log(10.0);
}

PortImpedance impedanceOfReflection(double rho, double thetaDeg) {
  const double theta = thetaDeg * kProgramPi / 180;
  const double den = (rho * rho + 1) - 2 * rho * std::cos(theta);
  PortImpedance z;
  if (!(den > 0)) {
    z.finite = false;
    return z;
  }
  z.R = ((1 - rho * rho) * 50) / den;
  z.X = ((2 * rho * std::sin(theta)) * 50) / den;
  return z;
}

namespace {

// |G| = (sign sqrt(B^2 - 4|C|^2) + B) / (2|C|): the root of the matching
// quadratic that the sign selects.
double matchMagnitude(double B, double C, double sign) {
  if (C == 0) return 0;
  double radicand = B * B - 4 * C * C;
  if (radicand < 0) radicand = 0;
  return (sign * std::sqrt(radicand) + B) / (2 * C);
}

}  // namespace

ConjugateMatch conjugateMatchOf(const SParams& s, const Stability& k) {
  ConjugateMatch m;
  const double D = kDegPerRad;
  const Polar delta{k.deltaMag, k.deltaAng};
  m.MSG = maxStableGainDb(s);
  // K^2 - 1 as (|K| - 1)(|K| + 1), so that a very large K does not overflow.
  const double aK = std::fabs(k.K);
  const double root = aK >= 1 ? std::sqrt(aK - 1) * std::sqrt(aK + 1) : 0.0;
  // |K + sign sqrt(K^2 - 1)|; where the two terms cancel, the same value as
  // 1 / |K - sign sqrt(K^2 - 1)|, which keeps its digits for a large K. Taken
  // as a logarithm, |K| (1 + root/|K|), so that neither form overflows.
  const double sq = k.rootSignOut * root;
  double logFactor;
  if (aK >= 1 && (k.K >= 0) != (sq >= 0) && sq != 0)
    logFactor = -(std::log10(aK) + std::log10(1 + root / aK));
  else
    logFactor = std::log10(std::fabs(k.K + sq));
  m.MAG = 10 * logFactor + m.MSG;

  const Polar c2 = s.s22 - delta * conj(s.s11);
  m.gammaLAng = c2.ang;
  m.gammaLMag = matchMagnitude(k.B2, c2.mag, k.rootSignOut);
  m.gammaLDeg = -c2.ang * D;

  const Polar c1 = s.s11 - delta * conj(s.s22);
  m.gammaSAng = c1.ang;
  m.gammaSMag = matchMagnitude(k.B1, c1.mag, k.rootSignIn);
  m.gammaSDeg = -c1.ang * D;

  m.input = impedanceOfReflection(m.gammaSMag, -m.gammaSDeg);
  m.output = impedanceOfReflection(m.gammaLMag, -m.gammaLDeg);
  return m;
}

namespace {

StabilityCircle circleOf(Polar c, double d, double s12s21) {
  StabilityCircle circle;
  if (d == 0) {
    circle.line = true;
    return circle;
  }
  double centre = c.mag / d;
  double phi = c.ang;
  if (centre < 0) {
    centre = std::fabs(centre);
    phi = phi >= 0 ? phi - kProgramPi : phi + kProgramPi;
  }
  circle.centre = centre;
  circle.centreDeg = -phi * kDegPerRad;
  circle.radius = std::fabs(s12s21 / d);
  circle.centreInside = centre - circle.radius < 0;
  return circle;
}

}  // namespace

StabilityCircles stabilityCirclesOf(const SParams& s, const Stability& k) {
  StabilityCircles out;
  const Polar delta{k.deltaMag, k.deltaAng};
  const double d2 = k.deltaMag * k.deltaMag;
  const double q = s.s12.mag * s.s21.mag;
  const Polar c2 = s.s22 - delta * conj(s.s11);
  out.output = circleOf(c2, s.s22.mag * s.s22.mag - d2, q);
  const Polar c1 = s.s11 - delta * conj(s.s22);
  out.input = circleOf(c1, s.s11.mag * s.s11.mag - d2, q);
  out.MSG = maxStableGainDb(s);
  return out;
}

std::optional<double> gainCircleRadius(const SParams& s, const Stability& k, double G) {
  const double D2 = s.s22.mag * s.s22.mag - k.deltaMag * k.deltaMag;
  const double g = std::exp((0.1 * G) * std::log(10.0)) / (s.s21.mag * s.s21.mag);
  const double q = s.s12.mag * s.s21.mag;
  const double radicand = (1 - 2 * k.K * s.s12.mag * s.s21.mag * g) + (q * q) * (g * g);
  const double den = D2 * g + 1;
  if (!std::isfinite(radicand) || radicand < 0 || den == 0) return std::nullopt;
  const double r = std::sqrt(radicand) / den;
  if (!std::isfinite(r)) return std::nullopt;
  return r;
}

std::optional<GainCircle> gainCircleOf(const SParams& s, const Stability& k, double G) {
  const std::optional<GainCircle> c = gainCircleAnywhere(s, k, G);
  if (!c || !(c->centre - c->radius < 1)) return std::nullopt;
  return c;
}

std::optional<GainCircle> gainCircleAnywhere(const SParams& s, const Stability& k, double G) {
  const std::optional<double> r = gainCircleRadius(s, k, G);
  if (!r) return std::nullopt;
  const double D2 = s.s22.mag * s.s22.mag - k.deltaMag * k.deltaMag;
  const double g = std::exp((0.1 * G) * std::log(10.0)) / (s.s21.mag * s.s21.mag);
  const Polar c2 = s.s22 - Polar{k.deltaMag, k.deltaAng} * conj(s.s11);
  const double den = 1 + g * D2;
  GainCircle c;
  c.centre = std::fabs(g * c2.mag / den);
  // conj(C2), turned half a turn where the denominator is negative.
  double phi = -c2.ang;
  if (den < 0) phi += kProgramPi;
  c.centreDeg = phi * kDegPerRad;
  c.radius = std::fabs(*r);
  if (!std::isfinite(c.centre)) return std::nullopt;
  return c;
}

ChosenLoad chosenLoadOf(const SParams& s, double rhoL, double phiRad) {
  using C = std::complex<double>;
  auto c = [](Polar p) { return C(re(p), im(p)); };
  const C s11 = c(s.s11), s12 = c(s.s12), s21 = c(s.s21), s22 = c(s.s22);
  const C delta = s11 * s22 - s12 * s21;
  const C gL = c({rhoL, phiRad});
  auto magOf = [](C num, C den) {
    return den == C(0) ? std::numeric_limits<double>::infinity() : std::abs(num / den);
  };
  ChosenLoad out;
  const C n = s11 - delta * gL, d = 1.0 - s22 * gL;
  out.gInMag = magOf(n, d);
  const C gS = d == C(0) ? C(0) : std::conj(n / d);
  out.gOutMag = d == C(0) ? out.gInMag : magOf(s22 - delta * gS, 1.0 - s11 * gS);
  const double den = std::norm(d) - std::norm(n);
  const double gp = std::norm(s21) * (1 - std::norm(gL)) / den;
  if (den > 0 && gp > 0 && std::isfinite(gp)) out.gainDb = 10 * std::log10(gp);
  return out;
}

std::optional<GainSource> sourceForLoad(const SParams& s, const Stability& k, double rhoL,
                                        double phiRad) {
  const Polar gammaL{rhoL, phiRad};
  const Polar delta{k.deltaMag, k.deltaAng};
  // N = S11 - Delta GL, its angle from the arctangent with the quadrant
  // fixed by hand (a zero N gets the angle 0).
  const Polar dg = gammaL * delta;
  const double reN = re(s.s11) - re(dg);
  const double imN = im(s.s11) - im(dg);
  const double magN = std::sqrt(reN * reN + imN * imN);
  double angN = 0;
  if (reN == 0) {
    angN = imN > 0 ? kProgramPi / 2 : (imN < 0 ? -kProgramPi / 2 : 0);
  } else {
    angN = std::atan(imN / reN);
    if (reN < 0) angN = imN >= 0 ? angN + kProgramPi : angN - kProgramPi;
  }
  const Polar sg = gammaL * s.s22;
  const Polar dn = fromParts(1 - re(sg), -im(sg));
  if (dn.mag == 0) return std::nullopt;
  GainSource gs{magN / dn.mag, dn.ang - angN};
  if (!std::isfinite(gs.mag) || !std::isfinite(gs.ang)) return std::nullopt;
  return gs;
}

LSection lSectionOf(double rho, double phiRad, double R0, double frequency) {
  LSection sec;
  // A half-turn of the angle: rho at theta = -phi +- pi, so that
  // U / W below is the admittance of rho at -phi, the conjugate of the port.
  double theta = -phiRad;
  theta = theta >= 0 ? theta - kProgramPi : theta + kProgramPi;
  const Polar ux = fromParts(rho * std::cos(theta) + 1, rho * std::sin(theta));
  const Polar wx = fromParts(1 - rho * std::cos(theta), -(rho * std::sin(theta)));
  if (wx.mag == 0) {
    sec.fault = LMatchFault::NoResistance;
    return sec;
  }
  const double m = ux.mag / wx.mag;
  const double psi = ux.ang - wx.ang;
  // The reflection coefficients are referred to 50 ohm, like the
  // S-parameters; the section then matches the port to R0.
  const double G50 = 1.0 / 50;
  const double Gp = (G50 * m) * std::cos(psi);
  // The section presents m at psi; the port's own susceptance is its negative.
  sec.Bp = -((G50 * m) * std::sin(psi));
  if (!(Gp > 0) || !std::isfinite(Gp)) {
    sec.fault = LMatchFault::NoResistance;
    return sec;
  }
  sec.Rp = 1 / Gp;
  if (!(sec.Rp > R0) || !(R0 > 0)) {
    sec.fault = LMatchFault::RpNotAboveR0;
    return sec;
  }
  const double w = kProgramTwoPi * frequency;
  sec.Xs = std::sqrt((sec.Rp - R0) * R0);
  sec.Cser = 1 / (w * sec.Xs);
  const double Xq = (R0 * R0 + sec.Xs * sec.Xs) / sec.Xs;
  // The series branch R0 - jXs looks like a capacitance 1/(w Xq) across the
  // port; the inductor must resonate it together with the port's own
  // susceptance, with its sign: an inductive port leaves less to resonate.
  const double Ctot = 1 / (w * Xq) + sec.Bp / w;
  if (!(Ctot > 0)) {
    sec.fault = LMatchFault::TooInductive;
    return sec;
  }
  sec.Lsh = 1 / ((kProgramFourPiSquared * frequency * frequency) * Ctot);
  if (!std::isfinite(sec.Cser) || !std::isfinite(sec.Lsh)) sec.fault = LMatchFault::RpNotAboveR0;
  return sec;
}

std::optional<SParams> twoPortConvert(const SParams& x) {
  const Polar p11 = kOne + x.s11, m11 = kOne - x.s11;
  const Polar p22 = kOne + x.s22, m22 = kOne - x.s22;
  const Polar x1221 = x.s12 * x.s21;
  const Polar dt = p11 * p22 - x1221;
  if (dt.mag == 0) return std::nullopt;
  SParams y;
  y.s11 = (m11 * p22 + x1221) / dt;
  y.s12 = Polar{-2 * x.s12.mag, x.s12.ang} / dt;
  y.s21 = Polar{-2 * x.s21.mag, x.s21.ang} / dt;
  y.s22 = (p11 * m22 + x1221) / dt;
  if (!finite(y.s11) || !finite(y.s12) || !finite(y.s21) || !finite(y.s22)) return std::nullopt;
  return y;
}

std::optional<SParams> withShuntResistor(const SParams& entered, double R) {
  if (!(R > 0)) return std::nullopt;
  auto y = twoPortConvert(entered);
  if (!y) return std::nullopt;
  y->s22 = fromParts(re(y->s22) + 50 / R, im(y->s22));
  return twoPortConvert(*y);
}

}  // namespace zv
