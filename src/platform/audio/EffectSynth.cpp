/*
 * Renders sounds by arithmetic: a Builder adds Parts into a buffer of doubles, and Pcm converts
 * the sum to 16-bit samples. Make holds one recipe of parts per effect, Notes spaces out melodies,
 * and Tune fills the background loop. Overlapping parts add up, so their amplitudes share one full
 * scale and Pcm clips the excess. Each buffer gets its own Builder, whose noise restarts from the
 * seed, so the order of calls does not change the result.
 */
#include "platform/audio/EffectSynth.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <initializer_list>

namespace {

constexpr double kTwoPi = 6.283185307179586;

enum class Wave { sine, square, triangle, noise };

// One sounding part of an effect: a wave whose pitch glides from `fromHz` to
// `toHz`, shaped by a linear attack and an exponential decay.
struct Part {
  double startSeconds = 0.0;
  double seconds = 0.1;
  Wave wave = Wave::sine;
  double fromHz = 440.0;
  double toHz = 440.0;
  double amplitude = 0.5;       // of full scale
  double attackSeconds = 0.004;
  double decayPerSecond = 8.0;  // the envelope falls to 1/e in 1/decay seconds
  double smoothing = 0.0;       // noise only: 0 bright .. close to 1 dull
};

// Mixes parts into a float buffer, then into 16-bit PCM.
class Builder {
 public:
  // Holds at least one sample, because Pcm writes to the last element.
  Builder(int sampleRate, double seconds)
      : rate_(sampleRate), mix_(static_cast<size_t>(std::max(1.0, seconds * sampleRate)), 0.0) {}

  // Adds one part on top of what is already mixed. Samples past the end of the buffer are dropped,
  // so a recipe's length must cover its latest part.
  void Add(const Part& p) {
    const size_t first = static_cast<size_t>(p.startSeconds * rate_);
    const size_t count = static_cast<size_t>(p.seconds * rate_);
    double phase = 0.0;
    double smoothed = 0.0;
    for (size_t i = 0; i < count && first + i < mix_.size(); ++i) {
      const double t = static_cast<double>(i) / rate_;
      const double along = count > 1 ? static_cast<double>(i) / static_cast<double>(count - 1) : 0.0;
      const double hz = p.fromHz + (p.toHz - p.fromHz) * along;
      // Phase is summed in cycles, sample by sample, because the pitch glides: multiplying the
      // current pitch by the elapsed time would bend the glide wrongly. Keeping only the fraction
      // gives the square and triangle shapes their 0..1 input.
      phase += hz / rate_;
      phase -= std::floor(phase);
      double v = 0.0;
      switch (p.wave) {
        case Wave::sine: v = std::sin(kTwoPi * phase); break;
        case Wave::square: v = phase < 0.5 ? 0.6 : -0.6; break;
        case Wave::triangle: v = 4.0 * std::abs(phase - 0.5) - 1.0; break;
        case Wave::noise:
          // A one-pole low-pass filter: the higher the smoothing, the more of the previous value
          // stays and the duller the noise.
          smoothed = smoothed * p.smoothing + Noise() * (1.0 - p.smoothing);
          // Smoothing also makes the noise quieter, so this raises it again: 0.8 divides by 0.28.
          // The floor of 0.15 limits the boost as smoothing nears 1.
          v = smoothed / std::max(0.15, 1.0 - p.smoothing * 0.9);
          break;
      }
      // With a non-zero attack the first sample is multiplied by 0, so even a triangle, which
      // begins at its peak, starts from silence.
      const double attack = p.attackSeconds > 0.0 ? std::min(1.0, t / p.attackSeconds) : 1.0;
      // The last 5 ms fade out, so a part never ends on a click.
      const double tail = std::min(1.0, (p.seconds - t) / 0.005);
      mix_[first + i] += v * p.amplitude * attack * std::exp(-p.decayPerSecond * t) * std::max(0.0, tail);
    }
  }

  std::vector<int16_t> Pcm() const {
    std::vector<int16_t> out(mix_.size());
    // Clamping comes first, since a sum beyond full scale would not fit in 16 bits; 1.0 becomes
    // 32767 and -1.0 becomes -32767.
    for (size_t i = 0; i < mix_.size(); ++i)
      out[i] = static_cast<int16_t>(std::lround(std::clamp(mix_[i], -1.0, 1.0) * 32767.0));
    // Ends on exact silence, even where a part was cut off by the end of the buffer.
    out.back() = 0;
    return out;
  }

 private:
  // A fixed-seed generator, so every run makes the same buffers.
  double Noise() {
    // A linear congruential step that relies on unsigned 32-bit wrap-around.
    noise_ = noise_ * 1664525u + 1013904223u;
    // Uses the upper 24 bits, as the low bits of such a generator vary least randomly; dividing by
    // 2^23 and subtracting 1 gives -1 up to just below 1.
    return static_cast<double>(noise_ >> 8) / static_cast<double>(1u << 23) - 1.0;
  }

  int rate_;
  std::vector<double> mix_;
  uint32_t noise_ = 0x1234567u;
};

// Notes of a short melody, one after another.
void Notes(Builder& b, std::initializer_list<double> hz, double noteSeconds, Wave wave, double amplitude,
           double startSeconds = 0.0) {
  double at = startSeconds;
  for (double h : hz) {
    // Each note rings for 1.6 times the spacing, overlapping the next, but has decayed to e^-3,
    // about 5%, when that one starts.
    b.Add({at, noteSeconds * 1.6, wave, h, h, amplitude, 0.005, 3.0 / noteSeconds});
    at += noteSeconds;
  }
}

}  // namespace

std::vector<int16_t> EffectSynth::Make(Sound::Effect effect, int sampleRate) {
  using E = Sound::Effect;
  // In each recipe the fields follow Part's order. Noise ignores the two pitches, so they are 0
  // there.
  switch (effect) {
    case E::machineGunShot: {
      Builder b(sampleRate, 0.09);
      b.Add({0.0, 0.09, Wave::noise, 0, 0, 0.55, 0.001, 40.0, 0.3});
      b.Add({0.0, 0.07, Wave::square, 180, 80, 0.35, 0.001, 45.0});
      return b.Pcm();
    }
    case E::rocketShot: {
      Builder b(sampleRate, 0.4);
      b.Add({0.0, 0.4, Wave::noise, 0, 0, 0.5, 0.02, 7.0, 0.7});
      b.Add({0.0, 0.3, Wave::sine, 320, 110, 0.35, 0.005, 9.0});
      return b.Pcm();
    }
    case E::flameShot: {
      Builder b(sampleRate, 0.3);
      b.Add({0.0, 0.3, Wave::noise, 0, 0, 0.45, 0.05, 6.0, 0.85});
      return b.Pcm();
    }
    case E::plasmaShot: {
      Builder b(sampleRate, 0.22);
      b.Add({0.0, 0.22, Wave::square, 1300, 260, 0.3, 0.002, 12.0});
      b.Add({0.0, 0.22, Wave::sine, 650, 130, 0.3, 0.002, 10.0});
      return b.Pcm();
    }
    case E::bombShot: {
      Builder b(sampleRate, 0.35);
      b.Add({0.0, 0.22, Wave::sine, 900, 300, 0.3, 0.01, 4.0});
      // Starts 20 ms before the falling tone ends, so the two overlap without a gap.
      b.Add({0.2, 0.15, Wave::noise, 0, 0, 0.5, 0.002, 20.0, 0.6});
      return b.Pcm();
    }
    case E::explosion: {
      Builder b(sampleRate, 0.8);
      b.Add({0.0, 0.8, Wave::noise, 0, 0, 0.7, 0.002, 5.0, 0.8});
      b.Add({0.0, 0.6, Wave::sine, 70, 30, 0.5, 0.002, 5.0});
      return b.Pcm();
    }
    case E::coin: {
      Builder b(sampleRate, 0.25);
      b.Add({0.0, 0.07, Wave::square, 988, 988, 0.3, 0.002, 4.0});
      b.Add({0.06, 0.19, Wave::square, 1319, 1319, 0.3, 0.002, 12.0});
      return b.Pcm();
    }
    case E::merge: {
      Builder b(sampleRate, 0.4);
      // The last note starts at 0.21 s and rings for 0.112 s, which fits in the 0.4 s buffer.
      Notes(b, {523.25, 659.25, 783.99, 1046.5}, 0.07, Wave::triangle, 0.45);
      return b.Pcm();
    }
    case E::purchase: {
      Builder b(sampleRate, 0.3);
      Notes(b, {783.99, 1046.5}, 0.09, Wave::square, 0.3);
      return b.Pcm();
    }
    case E::buttonTap: {
      Builder b(sampleRate, 0.05);
      b.Add({0.0, 0.05, Wave::sine, 1100, 700, 0.4, 0.001, 70.0});
      return b.Pcm();
    }
    case E::winJingle: {
      Builder b(sampleRate, 1.4);
      Notes(b, {523.25, 659.25, 783.99, 1046.5}, 0.14, Wave::square, 0.28);
      // The closing chord enters at 4 * 0.14 = 0.56 s, where a fifth note would start; a change of
      // note length must move it too.
      b.Add({0.56, 0.8, Wave::triangle, 1046.5, 1046.5, 0.4, 0.01, 3.0});
      b.Add({0.56, 0.8, Wave::triangle, 783.99, 783.99, 0.3, 0.01, 3.0});
      return b.Pcm();
    }
    case E::loseJingle: {
      Builder b(sampleRate, 1.4);
      Notes(b, {392.0, 369.99, 349.23}, 0.22, Wave::triangle, 0.45);
      // Follows the three notes at 3 * 0.22 = 0.66 s and sags in pitch as it fades.
      b.Add({0.66, 0.7, Wave::triangle, 329.63, 300.0, 0.45, 0.01, 3.0});
      return b.Pcm();
    }
  }
  return {};
}

std::vector<int16_t> EffectSynth::Tune(int sampleRate) {
  // Eight bars of a bass line under a plain arpeggio, 120 beats a minute;
  // every note is over before the loop joins.
  constexpr double kBeat = 0.25;
  const double bars[4][2] = {{130.81, 261.63}, {110.0, 220.0}, {87.31, 174.61}, {98.0, 196.0}};
  // That is 32 steps of 0.25 s, or 8 seconds. The last bass note starts at 7.75 s and lasts 0.225
  // s, leaving 25 ms of silence before the loop restarts.
  Builder b(sampleRate, 2 * 4 * 4 * kBeat);  // two rounds of four bars
  double at = 0.0;
  for (int repeat = 0; repeat < 2; ++repeat)
    for (const auto& bar : bars) {
      for (int step = 0; step < 4; ++step) {
        b.Add({at + step * kBeat, kBeat * 0.9, Wave::triangle, bar[0], bar[0], 0.22, 0.005, 4.0});
        // Odd steps play a fifth above the bar's upper note: 220 Hz alternates with 330 Hz.
        const double up = bar[1] * (step % 2 == 0 ? 1.0 : 1.5);
        b.Add({at + step * kBeat, kBeat * 0.6, Wave::square, up, up, 0.06, 0.005, 10.0});
      }
      at += 4 * kBeat;
    }
  return b.Pcm();
}
