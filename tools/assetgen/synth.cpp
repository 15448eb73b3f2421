#include "synth.h"

#include <algorithm>
#include <cmath>

#include "image.h"

namespace ag {

namespace {

constexpr double kTau = 6.28318530717959;

// How long each instrument rings after its note is released, in seconds.
double Tail(Instrument ins) {
  switch (ins) {
    case Instrument::kBell: return 1.6;
    case Instrument::kPad: return 0.6;
    case Instrument::kPluck: return 0.5;
    case Instrument::kKick: case Instrument::kTom: return 0.35;
    default: return 0.12;
  }
}

// Attack, decay, sustain and release, sampled at time t of a note held for `held` seconds.
double Adsr(double t, double held, double a, double d, double s, double r) {
  double level = t < a ? t / a : (t < a + d ? 1 - (1 - s) * (t - a) / d : s);
  if (t > held) {
    double at_release = held < a ? held / a : (held < a + d ? 1 - (1 - s) * (held - a) / d : s);
    level = at_release * std::max(0.0, 1 - (t - held) / r);
  }
  return level;
}

// A pulse wave moved to average zero: a narrow pulse would otherwise carry a large DC offset.
double Pulse(double phase, double width) { return (std::fmod(phase, 1.0) < width ? 1.0 : -1.0) + 1 - 2 * width; }
double Triangle(double phase) { return 4 * std::fabs(std::fmod(phase, 1.0) - 0.5) - 1; }
double Saw(double phase) { return 2 * std::fmod(phase, 1.0) - 1; }

// One sample of a pitched instrument at time t; `phase` advances with the (vibrato) pitch.
double Voice(Instrument ins, double t, double phase, double held) {
  switch (ins) {
    case Instrument::kLead:
      return Adsr(t, held, 0.01, 0.12, 0.7, 0.08) * (0.6 * Pulse(phase, 0.25) + 0.4 * Pulse(phase * 1.003, 0.5));
    case Instrument::kPluck:
      return std::exp(-t * 7) * (0.7 * Triangle(phase) + 0.3 * std::sin(kTau * phase * 2)) * std::min(1.0, t / 0.003);
    case Instrument::kBell: {
      double index = 2.6 * std::exp(-t * 4) + 0.3;
      return std::exp(-t * 2.4) * std::min(1.0, t / 0.002) * std::sin(kTau * phase + index * std::sin(kTau * phase * 4));
    }
    case Instrument::kReed:
      return Adsr(t, held, 0.03, 0.1, 0.8, 0.1) * (0.55 * Pulse(phase, 0.14) + 0.45 * Saw(phase));
    case Instrument::kBass:
      return Adsr(t, held, 0.005, 0.16, 0.55, 0.05) * (0.7 * Triangle(phase) + 0.5 * std::sin(kTau * phase * 0.5));
    case Instrument::kSoftBass:
      return Adsr(t, held, 0.03, 0.3, 0.7, 0.2) * std::sin(kTau * phase);
    default:  // kPad
      return Adsr(t, held, 0.25, 0.3, 0.8, 0.5) *
             (Saw(phase) + Saw(phase * 1.006) + Saw(phase * 0.994)) / 3;
  }
}

// Lowpass strength per instrument: how much of the new sample each step lets through.
double Smoothing(Instrument ins) {
  switch (ins) {
    case Instrument::kLead: return 0.35;
    case Instrument::kReed: return 0.3;
    case Instrument::kPad: return 0.08;
    case Instrument::kBass: return 0.25;
    default: return 1.0;
  }
}

// Vibrato depth (fraction of the pitch) that fades in on held notes.
double VibratoDepth(Instrument ins) {
  return ins == Instrument::kReed ? 0.008 : ins == Instrument::kLead ? 0.004 : 0.0;
}

void PlayPitched(Stereo& out, Instrument ins, const Note& n) {
  long first = long(std::lround(n.start * kRate));
  long frames = long((n.length + Tail(ins)) * kRate);
  double phase = 0, smooth = 0, alpha = Smoothing(ins), depth = VibratoDepth(ins);
  float gl = n.volume * float(std::sqrt(0.5 * (1 - n.pan))), gr = n.volume * float(std::sqrt(0.5 * (1 + n.pan)));
  for (long i = 0; i < frames; ++i) {
    double t = double(i) / kRate;
    double vib = 1 + depth * std::min(1.0, t / 0.3) * std::sin(kTau * 5.5 * t);
    phase += n.freq * vib / kRate;
    double v = Voice(ins, t, phase, n.length);
    smooth += alpha * (v - smooth);
    out.Add(first + i, float(smooth) * gl, float(smooth) * gr);
  }
}

// Drums: noise comes from a generator seeded by the hit's time, so every run sounds the same.
double DrumSample(Instrument ins, double t, Rng& rng, double& state, double& phase, double freq) {
  double noise = rng.Unit() * 2 - 1;
  double high = noise - state;  // the noise minus its slow part: a crude highpass
  state += 0.5 * (noise - state);
  switch (ins) {
    case Instrument::kKick: {
      double f = 45 + 85 * std::exp(-t * 28);
      phase += f / kRate;
      return std::exp(-t * 14) * std::sin(kTau * phase) + (t < 0.004 ? 0.3 * noise : 0);
    }
    case Instrument::kSnare:
      phase += 190.0 / kRate;
      return std::exp(-t * 22) * (0.7 * high + 0.4 * std::sin(kTau * phase) * std::exp(-t * 10));
    case Instrument::kHat: return std::exp(-t * 70) * high * 0.6;
    case Instrument::kShaker: return std::min(1.0, t / 0.02) * std::exp(-t * 40) * high * 0.5;
    case Instrument::kTom: {
      double f = (freq > 0 ? freq : 110) * (1 + 0.4 * std::exp(-t * 30));
      phase += f / kRate;
      return std::exp(-t * 9) * std::sin(kTau * phase);
    }
    default: {  // kTek: the bright rim stroke of a hand drum
      phase += (freq > 0 ? freq : 420) / kRate;
      return std::exp(-t * 35) * (0.6 * std::sin(kTau * phase) + 0.5 * high);
    }
  }
}

void PlayDrum(Stereo& out, Instrument ins, const Note& n) {
  long first = long(std::lround(n.start * kRate));
  long frames = long(0.45 * kRate);
  Rng rng(uint32_t(first) + uint32_t(ins) * 7919u);
  double state = 0, phase = 0;
  float gl = n.volume * float(std::sqrt(0.5 * (1 - n.pan))), gr = n.volume * float(std::sqrt(0.5 * (1 + n.pan)));
  for (long i = 0; i < frames; ++i) {
    float v = float(DrumSample(ins, double(i) / kRate, rng, state, phase, n.freq));
    out.Add(first + i, v * gl, v * gr);
  }
}

}  // namespace

void Stereo::Add(long frame, float left, float right) {
  long n = long(Frames());
  if (loop) frame = ((frame % n) + n) % n;
  if (frame < 0 || frame >= n) return;
  l[size_t(frame)] += left;
  r[size_t(frame)] += right;
}

double MidiToHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

void Play(Stereo& out, Instrument ins, const Note& n) {
  bool drum = ins >= Instrument::kKick;
  drum ? PlayDrum(out, ins, n) : PlayPitched(out, ins, n);
}

void Echo(Stereo& s, double delay_s, float feedback, float mix) {
  size_t n = s.Frames(), d = size_t(delay_s * kRate);
  std::vector<float> dl(d, 0.f), dr(d, 0.f);  // ping-pong delay lines
  size_t passes = s.loop ? 2 : 1;
  std::vector<float> outl(n), outr(n);
  for (size_t pass = 0; pass < passes; ++pass)
    for (size_t i = 0; i < n; ++i) {
      size_t k = (pass * n + i) % d;
      float el = dl[k], er = dr[k];
      dl[k] = s.l[i] * 0.7f + er * feedback;
      dr[k] = s.r[i] * 0.7f + el * feedback;
      outl[i] = s.l[i] + mix * el;
      outr[i] = s.r[i] + mix * er;
    }
  s.l = outl;
  s.r = outr;
}

namespace {

// A one-pole highpass far below the bass: removes what a sound leaves off-centre. A loop is
// filtered twice round, so the filter enters the loop's start as it leaves its end.
void RemoveDc(std::vector<float>& x, bool loop) {
  const double keep = 1 - kTau * 10.0 / kRate;  // about 10 Hz
  double last_in = loop ? x.back() : 0, out = 0;
  std::vector<float> y(x.size());
  for (int pass = 0; pass < (loop ? 2 : 1); ++pass)
    for (size_t i = 0; i < x.size(); ++i) {
      out = x[i] - last_in + keep * out;
      last_in = x[i];
      y[i] = float(out);
    }
  if (loop) {  // whatever offset is left is the same at every point of a loop: take it away
    double mean = 0;
    for (float v : y) mean += v;
    mean /= double(y.size());
    for (float& v : y) v -= float(mean);
  }
  x = y;
}

// Linear up to the knee, then bending smoothly toward the ceiling, which it never reaches.
float Limit(float v, float knee, float ceiling) {
  float a = std::fabs(v);
  if (a <= knee) return v;
  float room = ceiling - knee;
  return std::copysign(knee + room * std::tanh((a - knee) / room), v);
}

double Rms(const Stereo& s) {
  double sum = 0;
  for (size_t i = 0; i < s.Frames(); ++i) sum += double(s.l[i]) * s.l[i] + double(s.r[i]) * s.r[i];
  return std::sqrt(sum / std::max<size_t>(1, 2 * s.Frames()));
}

}  // namespace

void Master(Stereo& s, double rms_db) {
  RemoveDc(s.l, s.loop);
  RemoveDc(s.r, s.loop);
  const float ceiling = float(std::pow(10.0, kCeilingDb / 20)), knee = ceiling * 0.7f;
  const double target = std::pow(10.0, rms_db / 20);
  const Stereo raw = s;
  double gain = target / std::max(1e-9, Rms(raw));
  for (int round = 0; round < 4; ++round) {  // the limiter takes a little loudness: make it up
    for (size_t i = 0; i < s.Frames(); ++i) {
      s.l[i] = Limit(float(raw.l[i] * gain), knee, ceiling);
      s.r[i] = Limit(float(raw.r[i] * gain), knee, ceiling);
    }
    gain *= target / std::max(1e-9, Rms(s));
  }
}

}  // namespace ag
